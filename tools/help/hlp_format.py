"""The building blocks of a WinHelp 3.1 file: numbers, hashes, trees, files.

All integers are little-endian. Only what Wine's winhlp32 needs is here;
tools/help/README.md describes the layout chosen.
"""

import struct

FILE_MAGIC = 0x00035F3F
TREE_MAGIC = 0x293B
INTERNAL_FILE_FLAGS = 4
LEAF_HEADER = 8  # unused bytes, entry count, previous page, next page
INDEX_HEADER = 6  # unused bytes, entry count, first child page


class HelpFormatError(Exception):
    """Content that the file format cannot hold."""


def compressed_short(value):
    """Signed; one byte for -64..63, else two; the low bit tells which."""
    if -64 <= value <= 63:
        return struct.pack("<B", 2 * value + 0x80)
    if -16384 <= value <= 16383:
        return struct.pack("<H", 2 * value + 0x8001)
    raise HelpFormatError(f"{value} does not fit a compressed short")


def compressed_ushort(value):
    """Unsigned; one byte below 128, else two."""
    if 0 <= value <= 127:
        return struct.pack("<B", 2 * value)
    if 128 <= value <= 32767:
        return struct.pack("<H", 2 * value + 1)
    raise HelpFormatError(f"{value} does not fit a compressed unsigned short")


def compressed_long(value):
    """Signed; two bytes for -16384..16383, else four."""
    if -16384 <= value <= 16383:
        return struct.pack("<H", 2 * value + 0x8000)
    if -0x40000000 <= value <= 0x3FFFFFFF:
        return struct.pack("<I", 2 * value + 0x80000001)
    raise HelpFormatError(f"{value} does not fit a compressed long")


def _hash_value(character):
    c = character.upper()
    if "A" <= c <= "Z":
        return ord(c) - ord("A") + 17
    if "1" <= c <= "9":
        return ord(c) - ord("0")
    return {"0": 10, ".": 12, "_": 13}.get(c)


def context_hash(name):
    """The signed 32-bit hash under which |CONTEXT and jumps know a topic."""
    value = 0
    for character in name:
        x = _hash_value(character)
        if x is None:
            raise HelpFormatError(f"context string '{name}' may hold only letters, digits, '.' and '_'")
        value = (value * 43 + x) & 0xFFFFFFFF
    return value - (1 << 32) if value >= 1 << 31 else value


def literal_lz77(data):
    """LZ77 without back references: a zero flag byte before every 8 bytes."""
    out = bytearray()
    for start in range(0, len(data), 8):
        out.append(0)
        out += data[start:start + 8]
    return bytes(out)


def internal_file(content):
    """An internal file: reserved space, used space, flags, then the content."""
    return struct.pack("<IIB", len(content) + 9, len(content), INTERNAL_FILE_FLAGS) + content


def btree(entries, structure, page_size=0x800, flags=0x0002):
    """A B+ tree of sorted (key bytes, value bytes) entries.

    Leaves are filled in order and linked both ways; when there is more than
    one, index pages of (first key of a child, child page) are built level by
    level above them until one root remains. Pages are numbered leaves first,
    the root last.
    """
    pages = []
    children = []  # (first key, page number) of the level being built on
    leaf, used = [], LEAF_HEADER
    leaves = []
    for key, value in entries:
        size = len(key) + len(value)
        if LEAF_HEADER + size > page_size:
            raise HelpFormatError(f"an entry of {size} bytes does not fit a page of {page_size}")
        if used + size > page_size:
            leaves.append(leaf)
            leaf, used = [], LEAF_HEADER
        if not leaf:
            children.append((key, len(leaves)))
        leaf.append(key + value)
        used += size
    leaves.append(leaf)
    for number, items in enumerate(leaves):
        previous = number - 1 if number > 0 else -1
        following = number + 1 if number + 1 < len(leaves) else -1
        body = b"".join(items)
        header = struct.pack("<HHhh", page_size - LEAF_HEADER - len(body), len(items), previous, following)
        pages.append(header + body)
    if not children:
        children = [(b"", 0)]

    levels = 1
    while len(children) > 1:
        levels += 1
        above = []
        first, items, used = children[0], [], INDEX_HEADER
        groups = []
        for key, page in children[1:]:
            size = len(key) + 2
            if INDEX_HEADER + size > page_size:
                raise HelpFormatError(f"a key of {len(key)} bytes does not fit an index page of {page_size}")
            if used + size > page_size:
                groups.append((first, items, used))
                first, items, used = (key, page), [], INDEX_HEADER
            else:
                items.append(key + struct.pack("<H", page))
                used += size
        groups.append((first, items, used))
        for first, items, used in groups:
            header = struct.pack("<HHh", page_size - used, len(items), first[1])
            above.append((first[0], len(pages)))
            pages.append(header + b"".join(items))
        children = above

    header = struct.pack("<HHH16shhhhhhi", TREE_MAGIC, flags, page_size, structure.encode("ascii"),
                         0, 0, len(pages) - 1, -1, len(pages), levels, len(entries))
    return header + b"".join(page.ljust(page_size, b"\0") for page in pages)


def help_file(files):
    """The whole file from {internal name: content}, the directory last."""
    out = bytearray(16)
    offsets = {}
    for name, content in files.items():
        offsets[name] = len(out)
        out += internal_file(content)
    entries = sorted((name.encode("cp1252") + b"\0", struct.pack("<I", offset))
                     for name, offset in offsets.items())
    directory = len(out)
    out += internal_file(btree(entries, "z4", page_size=0x400, flags=0x0402))
    struct.pack_into("<Iiii", out, 0, FILE_MAGIC, directory, -1, len(out))
    return bytes(out)
