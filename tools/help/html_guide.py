"""Renders the help topics as one HTML page, its pictures inside it.

Every topic is a section whose id is the topic's name; a topic with a
context number also carries the anchor "context-N", which the program opens
where it shows the guide in place of the help file.
"""

import base64
import html
import os
import re

import help_source

STYLE = """body { font-family: Arial, sans-serif; max-width: 46em; margin: 1em auto; padding: 0 1em; }
h2 { border-bottom: 1px solid #999; margin-top: 2em; }
img { max-width: 100%; border: 1px solid #ccc; }"""


def context_anchor(context):
    return f"context-{context}"


def picture_source(folder, name):
    with open(os.path.join(folder, name), "rb") as picture:
        data = base64.b64encode(picture.read()).decode("ascii")
    kind = "png" if name.lower().endswith(".png") else "jpeg"
    return f"data:image/{kind};base64,{data}"


def inline(spans):
    out = []
    for span in spans:
        text = html.escape(span.text)
        if span.link is not None:
            out.append(f'<a href="#{html.escape(span.link)}">{text}</a>')
        elif span.style == help_source.BOLD:
            out.append(f"<b>{text}</b>")
        elif span.style == help_source.ITALIC:
            out.append(f"<i>{text}</i>")
        else:
            out.append(text)
    return "".join(out)


def render_html(topics, title, picture_folder):
    lines = ["<!DOCTYPE html>", '<html lang="en">', "<head>", '<meta charset="utf-8">',
             f"<title>{html.escape(title)}</title>", f"<style>\n{STYLE}\n</style>", "</head>",
             "<body>", f"<h1>{html.escape(title)}</h1>"]
    for topic in topics:
        lines.append(f'<section id="{html.escape(topic.name)}">')
        if topic.context is not None:
            lines.append(f'<a id="{context_anchor(topic.context)}"></a>')
        lines.append(f"<h2>{html.escape(topic.title)}</h2>")
        open_list = None
        for block in topic.blocks:
            wanted = {"bullet": "ul", "numbered": "ol"}.get(block.kind)
            if open_list and wanted != open_list:
                lines.append(f"</{open_list}>")
                open_list = None
            if wanted and not open_list:
                start = f' start="{block.marker}"' if wanted == "ol" and block.marker != "1" else ""
                lines.append(f"<{wanted}{start}>")
                open_list = wanted
            text = inline(block.spans)
            if block.kind == "heading":
                lines.append(f"<h3>{text}</h3>")
            elif wanted:
                lines.append(f"<li>{text}</li>")
            elif block.kind == "picture":
                source = picture_source(picture_folder, block.picture)
                alt = html.escape("".join(span.text for span in block.spans))
                lines.append(f'<p><img src="{source}" alt="{alt}"></p>')
            else:
                lines.append(f"<p>{text}</p>")
        if open_list:
            lines.append(f"</{open_list}>")
        lines.append("</section>")
    lines += ["</body>", "</html>"]
    return "\n".join(lines) + "\n"


def anchors_of(page):
    """Every id the page gives, for the check that each context has one."""
    return set(re.findall(r'\bid="([^"]+)"', page))
