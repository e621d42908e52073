"""Renders the help topics as one Markdown user guide."""

import re

import help_source

NOTE = "Generated from docs/help by tools/help/make_help.py (make guide); edit the topics there."


def slug(title):
    """The anchor GitHub gives a heading."""
    kept = re.sub(r"[^\w\- ]", "", title.lower())
    return kept.replace(" ", "-")


def escape(text):
    # "$" too: GitHub reads text between dollar signs as mathematics.
    return re.sub(r"([\\`*_\[\]<$])", r"\\\1", text)


def inline(spans, anchors):
    out = []
    for span in spans:
        text = escape(span.text)
        if span.link is not None:
            out.append(f"[{text}](#{anchors[span.link]})")
        elif span.style == help_source.BOLD:
            out.append(f"**{text}**")
        elif span.style == help_source.ITALIC:
            out.append(f"*{text}*")
        else:
            out.append(text)
    line = "".join(out)
    # A paragraph must not start with what Markdown would read as a marker.
    if re.match(r"[+>#=|-]|\d+[.)]( |$)", line):
        line = "\\" + line
    return line


def render_guide(topics, title):
    anchors = {topic.name: slug(topic.title) for topic in topics}
    lines = [f"<!-- {NOTE} -->", "", f"# {title}"]
    for topic in topics:
        lines += ["", f"## {topic.title}"]
        previous = None
        for block in topic.blocks:
            text = inline(block.spans, anchors)
            if block.kind == "heading":
                text = f"### {text}"
            elif block.kind == "bullet":
                text = f"- {text}"
            elif block.kind == "numbered":
                text = f"{block.marker}. {text}"
            elif block.kind == "picture":
                text = f"![{text}]({block.picture})"
            if not (block.kind == previous and block.kind in ("bullet", "numbered")):
                lines.append("")
            lines.append(text)
            previous = block.kind
    return "\n".join(lines) + "\n"
