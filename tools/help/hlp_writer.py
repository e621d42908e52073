"""Writes the help file (.hlp, WinHelp 3.1) from parsed help topics."""

import struct
from dataclasses import dataclass

import help_source
from hlp_format import (HelpFormatError, btree, compressed_long, compressed_short,
                        compressed_ushort, context_hash, help_file, literal_lz77)

# |TOPIC is read in 4096-byte blocks: a 12-byte header, then 4084 bytes of
# LZ77 data, which hold 3630 bytes when every byte is a literal.
BLOCK_HEADER = 12
BLOCK_DATA = 3630
LINK_HEADER = 21
TOPIC_HEADER = 2
TEXT_RECORD = 0x20

FACE = "Arial"
BLACK, NAVY = (0, 0, 0), (0, 0, 128)
# (attributes: bit 0 bold, bit 1 italic; half points; colour)
FONTS = [(0, 20, BLACK), (1, 20, BLACK), (2, 20, BLACK), (1, 28, NAVY), (1, 24, NAVY)]
NORMAL_FONT, BOLD_FONT, ITALIC_FONT, TITLE_FONT, HEADING_FONT = range(5)
STYLE_FONTS = {help_source.NORMAL: NORMAL_FONT, help_source.BOLD: BOLD_FONT,
               help_source.ITALIC: ITALIC_FONT}

# Paragraph spacing and indents, in the viewer's units.
SPACE_BELOW = 14
ITEM_SPACE = 4
ITEM_INDENT = 27

# Paragraph formatting commands.
FONT_CHANGE, END_OF_PARAGRAPH, TAB, TOPIC_JUMP, END_OF_HOTSPOT, END = 0x80, 0x82, 0x83, 0xE3, 0x89, 0xFF
BULLET = "\u2022"  # 0x95 in code page 1252


def paragraph(runs, space_above=0, space_below=0, left_indent=0, first_indent=0, tab_stops=()):
    """The two data parts of one text record.

    runs: (font number, text bytes, jump hash or None). The text strings of
    the second part alternate with the formatting commands of the first.
    """
    bits, spacing = 0, b""
    for bit, value in ((0x0002, space_above), (0x0004, space_below), (0x0010, left_indent),
                       (0x0040, first_indent)):
        if value:
            bits |= bit
            spacing += compressed_short(value)
    if tab_stops:
        bits |= 0x0200
        spacing += compressed_short(len(tab_stops)) + b"".join(compressed_ushort(t) for t in tab_stops)
    strings, commands, pending = [], bytearray(), bytearray()

    def command(code):
        strings.append(bytes(pending))
        pending.clear()
        commands.extend(code)

    font = None
    for number, text, jump in runs:
        if number != font:
            command(struct.pack("<BH", FONT_CHANGE, number))
            font = number
        if jump is None:
            pieces = text.split(b"\t")  # only the writer's own list markers hold tabs
            pending.extend(pieces[0])
            for piece in pieces[1:]:
                command(bytes([TAB]))
                pending.extend(piece)
        else:
            command(struct.pack("<Bi", TOPIC_JUMP, jump))
            pending.extend(text)
            command(bytes([END_OF_HOTSPOT]))
    command(bytes([END_OF_PARAGRAPH]))
    command(bytes([END]))
    text = b"".join(s + b"\0" for s in strings)
    head = compressed_long(len(text)) + compressed_ushort(len(text)) + b"\x00\x80"
    return head + struct.pack("<HH", 0, bits) + spacing + bytes(commands), text


@dataclass
class Record:
    kind: int
    data1: bytes
    data2: bytes
    where: str  # file and line, for messages
    position: int = 0  # TOPICPOS: where the record starts
    topic_offset: int = 0  # TOPICOFFSET: where a topic starts, for the jump tables
    block: int = 0

    @property
    def size(self):
        return LINK_HEADER + len(self.data1) + len(self.data2)


def encode(text, where):
    try:
        return text.encode("cp1252")
    except UnicodeEncodeError:
        raise HelpFormatError(f"{where}: text outside code page 1252")


def topic_records(topic, hashes):
    """The topic's header record, then one text record per paragraph."""
    where = f"{topic.path}:{topic.line}"
    title = encode(topic.title, where)
    records = [Record(TOPIC_HEADER, bytes(28), title, where)]
    title_paragraph = paragraph([(TITLE_FONT, title, None)], space_below=SPACE_BELOW)
    records.append(Record(TEXT_RECORD, *title_paragraph, where))
    shown = [block for block in topic.blocks if block.kind != "picture"]  # pictures: guide only
    for index, block in enumerate(shown):
        where = f"{topic.path}:{block.line}"
        last_item = index + 1 == len(shown) or shown[index + 1].kind != block.kind
        runs = [(STYLE_FONTS[s.style], encode(s.text, where), hashes.get(s.link)) for s in block.spans]
        if block.kind == "heading":
            data = paragraph([(HEADING_FONT, r[1], r[2]) for r in runs], space_above=ITEM_SPACE,
                             space_below=ITEM_SPACE)
        elif block.kind in ("bullet", "numbered"):
            marker = BULLET if block.kind == "bullet" else block.marker + "."
            runs.insert(0, (NORMAL_FONT, encode(marker + "\t", where), None))
            data = paragraph(runs, space_below=SPACE_BELOW if last_item else ITEM_SPACE,
                             left_indent=ITEM_INDENT, first_indent=-ITEM_INDENT, tab_stops=[ITEM_INDENT])
        else:
            data = paragraph(runs, space_below=SPACE_BELOW)
        records.append(Record(TEXT_RECORD, *data, where))
    return records


def place(records):
    """Gives each record its block and addresses; no record crosses a block."""
    block, offset, characters = 0, 0, 0
    for record in records:
        if record.size > BLOCK_DATA:
            raise HelpFormatError(f"{record.where}: paragraph of {record.size} bytes; "
                                  f"split it (at most about {BLOCK_DATA - 40} characters)")
        if offset + record.size > BLOCK_DATA:
            block, offset, characters = block + 1, 0, 0
        record.block = block
        record.position = block * 0x4000 + BLOCK_HEADER + offset
        record.topic_offset = block * 0x8000 + characters
        offset += record.size
        if record.kind == TEXT_RECORD:
            characters += len(record.data2)


def topic_file(records_by_topic):
    records = [r for rs in records_by_topic for r in rs]
    place(records)
    heads = [rs[0] for rs in records_by_topic]
    for number, rs in enumerate(records_by_topic):
        before = heads[number - 1] if number > 0 else None
        after = heads[number + 1] if number + 1 < len(heads) else None
        rs[0].data1 = struct.pack("<iiiiiii", sum(r.size for r in rs),
                                  before.topic_offset if before else -1,
                                  after.topic_offset if after else -1,
                                  number, -1, rs[1].position, after.position if after else -1)

    blocks = [bytearray() for _ in range(records[-1].block + 1)]
    firsts = {}
    for index, record in enumerate(records):
        previous = records[index - 1].position if index > 0 else -1
        following = records[index + 1].position if index + 1 < len(records) else -1
        link = struct.pack("<iiiiiB", record.size, len(record.data2), previous, following,
                           LINK_HEADER + len(record.data1), record.kind)
        firsts.setdefault(record.block, index)
        blocks[record.block] += link + record.data1 + record.data2

    out = bytearray()
    for number, data in enumerate(blocks):
        first = firsts[number]
        last_before = records[first - 1].position if first > 0 else -1
        last_head = max((r.position for r in records[:first + 1] if r.kind == TOPIC_HEADER), default=-1)
        out += struct.pack("<iii", last_before, records[first].position, last_head)
        out += literal_lz77(bytes(data.ljust(BLOCK_DATA, b"\0")))
    return bytes(out)


def system_file(title, contents_offset):
    def record(kind, data):
        return struct.pack("<HH", kind, len(data)) + data

    caption = encode(title, "help title")
    if len(caption) > 50:
        raise HelpFormatError("the help title holds at most 50 characters")
    window = (struct.pack("<H", 0x0006) + bytes(10) + b"main".ljust(9, b"\0") + caption.ljust(51, b"\0")
              + struct.pack("<hhhhhII", 0, 0, 0, 0, 0, 0xFFFFFF, 0xFFFFFF))
    # Version 3.1 (minor 21), LZ77 in 4 KB blocks (flags 4), no date.
    return (struct.pack("<HHHIH", 0x036C, 21, 1, 0, 4) + record(1, caption + b"\0")
            + record(3, struct.pack("<I", contents_offset)) + record(6, window))


def font_file():
    descriptors = b"".join(struct.pack("<BBBH3B3B", attributes, half_points, 3, 0, *colour, 255, 255, 255)
                           for attributes, half_points, colour in FONTS)
    face = FACE.encode("ascii").ljust(32, b"\0")
    return struct.pack("<HHHH", 1, len(FONTS), 8, 8 + len(face)) + face + descriptors


def write_help(topics, title):
    """The bytes of the help file: topics in order, jump tables, the index."""
    hashes = {}
    for topic in topics:
        value = context_hash(topic.context_string)
        if value in hashes.values():
            raise HelpFormatError(f"{topic.path}: the topic name's hash equals another's; rename the file")
        hashes[topic.name] = value
    records_by_topic = [topic_records(topic, hashes) for topic in topics]
    topic_data = topic_file(records_by_topic)
    offsets = {topic.name: rs[0].topic_offset for topic, rs in zip(topics, records_by_topic)}
    if "contents" not in offsets:
        raise HelpFormatError("no contents topic")

    by_hash = sorted((value, name) for name, value in hashes.items())  # signed order
    context = btree([(struct.pack("<i", value), struct.pack("<I", offsets[name]))
                     for value, name in by_hash], "L4")
    numbers = sorted((t.context, offsets[t.name]) for t in topics if t.context is not None)
    ctxomap = struct.pack("<H", len(numbers)) + b"".join(struct.pack("<II", *n) for n in numbers)

    keywords = sorted(((k, t) for t in topics for k in t.keywords), key=lambda kt: (kt[0].lower(), kt[0]))
    kwdata = b"".join(struct.pack("<I", offsets[t.name]) for _, t in keywords)
    kwbtree = btree([(encode(k, t.path) + b"\0", struct.pack("<HI", 1, 4 * i))
                     for i, (k, t) in enumerate(keywords)], "F24")

    return help_file({
        "|SYSTEM": system_file(title, offsets["contents"]),
        "|FONT": font_file(),
        "|TOPIC": topic_data,
        "|CONTEXT": context,
        "|CTXOMAP": ctxomap,
        "|KWBTREE": kwbtree,
        "|KWDATA": kwdata,
    })
