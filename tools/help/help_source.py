"""Reads the help source: one topic per file, a small Markdown-like markup.

A topic file looks like this:

    # Title of the topic
    Context: 300
    Keywords: first keyword; second keyword

    A paragraph, which may run over several lines, with **bold**, *italic*
    and [links to other topics](file-commands).

    ## A subheading

    - a bullet item
    1. a numbered item
    ![Picture text](picture.png)

The metadata lines (all optional) end at the first blank line. A link names
the target's file name without its number prefix and extension. A backslash
makes the next character literal. Pictures appear in the user guide only.
Every character must exist in code page 1252, the help file's character set.
"""

import os
import re
from dataclasses import dataclass, field

NORMAL, BOLD, ITALIC = "normal", "bold", "italic"

# What a topic file's name looks like: an order number, then the topic's name.
FILE_NAME = re.compile(r"^(\d+)-([a-z0-9]+(?:-[a-z0-9]+)*)\.txt$")
NUMBERED_ITEM = re.compile(r"^(\d+)\. +(.*)$")
PICTURE = re.compile(r"^!\[([^\]]*)\]\(([^)\s]+)\)$")
MAX_KEYWORD = 255
MAX_CONTEXT = 0xFFFFFFFF


class HelpSourceError(Exception):
    """Bad input, with the file and line it was found at."""

    def __init__(self, path, line, message):
        super().__init__(f"{path}:{line}: {message}")


@dataclass
class Span:
    text: str
    style: str = NORMAL
    link: str = None  # the target topic's name
    line: int = 0  # where a link stands, for messages


@dataclass
class Block:
    kind: str  # "paragraph", "heading", "bullet", "numbered" or "picture"
    spans: list
    line: int
    marker: str = ""  # the number of a numbered item
    picture: str = ""  # the file of a picture; its text is in spans


@dataclass
class Topic:
    name: str  # from the file name: "file-commands"
    title: str
    path: str
    line: int
    context: int = None
    keywords: list = field(default_factory=list)
    blocks: list = field(default_factory=list)

    @property
    def context_string(self):
        """The topic's name as the help file's jump tables know it."""
        return self.name.replace("-", "_")


def check_characters(path, number, text):
    for character in text:
        if character == "\t":
            raise HelpSourceError(path, number, "tab character; use blanks")
        if ord(character) < 32 or ord(character) == 127:
            raise HelpSourceError(path, number, f"control character U+{ord(character):04X}")
        try:
            character.encode("cp1252")
        except UnicodeEncodeError:
            raise HelpSourceError(
                path, number,
                f"character U+{ord(character):04X} ({character}) is not in code page 1252")


class _Text:
    """A block's text joined from its lines, mapping offsets back to lines."""

    def __init__(self, path):
        self.path = path
        self.parts = []
        self.starts = []  # (offset, line)

    def add(self, number, text):
        offset = sum(len(p) + 1 for p in self.parts)
        self.starts.append((offset, number))
        self.parts.append(text.strip())

    def line_of(self, offset):
        line = self.starts[0][1]
        for start, number in self.starts:
            if start <= offset:
                line = number
        return line

    def error(self, offset, message):
        return HelpSourceError(self.path, self.line_of(offset), message)

    def spans(self):
        return parse_inline(" ".join(self.parts), self)


def parse_inline(text, where):
    """Splits marked-up text into spans of one style or one link."""
    spans = []
    current = []
    style = NORMAL
    opened_at = 0

    def flush():
        if current:
            spans.append(Span("".join(current), style))
            current.clear()

    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            if i + 1 == len(text):
                raise where.error(i, "a backslash ends the text")
            current.append(text[i + 1])
            i += 2
        elif c == "*":
            wanted = BOLD if text.startswith("**", i) else ITALIC
            if style not in (NORMAL, wanted):
                raise where.error(i, "bold and italic cannot be nested")
            flush()
            style = NORMAL if style == wanted else wanted
            opened_at = i
            i += 2 if wanted == BOLD else 1
        elif c == "[":
            if style != NORMAL:
                raise where.error(i, "a link cannot stand inside bold or italic text")
            match = re.compile(r"\[((?:[^\]\\]|\\.)+)\]\(([^)\s]*)\)").match(text, i)
            if not match:
                raise where.error(i, "'[' starts no link [text](topic-name); write \\[ for a bracket")
            flush()
            label = re.sub(r"\\(.)", r"\1", match.group(1))
            if "*" in match.group(1).replace("\\*", ""):
                raise where.error(i, "a link's text cannot hold bold or italic")
            spans.append(Span(label, NORMAL, match.group(2), where.line_of(i)))
            i = match.end()
        elif c == "`":
            raise where.error(i, "backticks are not part of the help markup")
        else:
            current.append(c)
            i += 1
    if style != NORMAL:
        raise where.error(opened_at, f"{'**' if style == BOLD else '*'} is never closed")
    flush()
    return spans


def parse_topic(path, text):
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    for number, line in enumerate(lines, 1):
        check_characters(path, number, line.rstrip("\r"))
    lines = [line.rstrip("\r").rstrip() for line in lines]

    name = FILE_NAME.match(os.path.basename(path))
    if not name:
        raise HelpSourceError(path, 1, "topic files are named NN-topic-name.txt")
    at = 0
    while at < len(lines) and not lines[at]:
        at += 1
    if at == len(lines) or not lines[at].startswith("# "):
        raise HelpSourceError(path, at + 1, "a topic starts with its title: '# Title'")
    topic = Topic(name.group(2), lines[at][2:].strip(), path, at + 1)
    if not topic.title:
        raise HelpSourceError(path, at + 1, "empty title")
    at += 1

    while at < len(lines) and lines[at]:
        key, colon, value = lines[at].partition(":")
        value = value.strip()
        if not colon:
            raise HelpSourceError(path, at + 1,
                                  "expected 'Context:' or 'Keywords:' after the title, or a blank line")
        if key == "Context":
            if topic.context is not None:
                raise HelpSourceError(path, at + 1, "a second context number")
            if not re.fullmatch(r"[0-9]+", value) or int(value) > MAX_CONTEXT:
                raise HelpSourceError(path, at + 1, f"a context number is one number from 0 to {MAX_CONTEXT}")
            topic.context = int(value)
        elif key == "Keywords":
            for keyword in value.split(";"):
                keyword = keyword.strip()
                if not keyword or len(keyword) > MAX_KEYWORD:
                    raise HelpSourceError(path, at + 1,
                                          f"keywords hold 1 to {MAX_KEYWORD} characters, separated by ';'")
                if keyword.lower() in (k.lower() for k in topic.keywords):
                    raise HelpSourceError(path, at + 1, f"keyword '{keyword}' appears twice")
                topic.keywords.append(keyword)
        else:
            raise HelpSourceError(path, at + 1, f"unknown field '{key}'; expected Context or Keywords")
        at += 1

    block = None  # (kind, _Text, marker)

    def close():
        nonlocal block
        if block:
            kind, joined, marker = block
            topic.blocks.append(Block(kind, joined.spans(), joined.starts[0][1], marker))
            block = None

    for number in range(at + 1, len(lines) + 1):
        line = lines[number - 1]
        stripped = line.strip()
        numbered = NUMBERED_ITEM.match(stripped)
        if not stripped:
            close()
        elif stripped.startswith("#"):
            close()
            if not stripped.startswith("## ") or stripped.startswith("###"):
                raise HelpSourceError(path, number, "one topic per file; inside it only '## ' subheadings")
            joined = _Text(path)
            joined.add(number, stripped[3:])
            block = ("heading", joined, "")
            close()
        elif stripped.startswith("!["):
            close()
            picture = PICTURE.match(stripped)
            if not picture:
                raise HelpSourceError(path, number, "a picture is a line of its own: ![text](file.png)")
            joined = _Text(path)
            joined.add(number, picture.group(1))
            topic.blocks.append(Block("picture", joined.spans(), number, picture=picture.group(2)))
        elif stripped.startswith("- ") or numbered:
            close()
            joined = _Text(path)
            joined.add(number, stripped[2:] if not numbered else numbered.group(2))
            block = ("bullet", joined, "") if not numbered else ("numbered", joined, numbered.group(1))
        else:
            if block is None:
                block = ("paragraph", _Text(path), "")
            block[1].add(number, stripped)
    close()
    return topic


def read_topics(folder):
    """Every topic of the folder, in the order of the files' numbers."""
    files = sorted(f for f in os.listdir(folder) if f.endswith(".txt"))
    if not files:
        raise HelpSourceError(folder, 0, "no topic files (NN-name.txt)")
    topics = []
    for name in files:
        path = os.path.join(folder, name)
        with open(path, "rb") as source:
            raw = source.read()
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError as bad:
            line = raw[: bad.start].count(b"\n") + 1
            raise HelpSourceError(path, line, "the file is not UTF-8 text")
        topics.append(parse_topic(path, text))
    check_topics(topics)
    return topics


def check_topics(topics):
    """What only the whole set can tell: names, numbers, keywords and links."""
    by_name, contexts, keywords, titles = {}, {}, {}, {}
    for topic in topics:
        for table, key, what in ((by_name, topic.name, "topic name"),
                                 (titles, topic.title.lower(), "title"),
                                 (contexts, topic.context, "context number")):
            if key is None:
                continue
            if key in table:
                raise HelpSourceError(topic.path, topic.line, f"{what} already used by {table[key].path}")
            table[key] = topic
        for keyword in topic.keywords:
            other = keywords.get(keyword.lower())
            if other:
                # winhlp32 of Wine jumps to one topic per keyword only.
                raise HelpSourceError(topic.path, topic.line,
                                      f"keyword '{keyword}' already belongs to {other.path}")
            keywords[keyword.lower()] = topic
    if "contents" not in by_name:
        raise HelpSourceError(topics[0].path, 1, "no contents topic (NN-contents.txt)")
    for topic in topics:
        for block in topic.blocks:
            for span in block.spans:
                if span.link is not None and span.link not in by_name:
                    raise HelpSourceError(topic.path, span.line, f"link to unknown topic '{span.link}'")
