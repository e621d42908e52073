"""Reads back what the tests need from a .hlp file, following the format
rules on their own rather than the writer's code."""

import struct

PAGE_HEADER_LEAF, PAGE_HEADER_INDEX = 8, 6


def internal_files(data):
    magic, directory, free, size = struct.unpack_from("<Iiii", data, 0)
    assert magic == 0x00035F3F and free == -1 and size == len(data), (magic, free, size)
    tree = Tree(internal(data, directory))
    files = {}
    for entry in tree.entries(lambda page, at: _string(page, at) + (4,)):
        name, value = entry
        files[name.decode("cp1252")] = internal(data, struct.unpack("<I", value)[0])
    return files


def internal(data, offset):
    reserved, used, flags = struct.unpack_from("<IIB", data, offset)
    assert reserved == used + 9 and flags == 4, (reserved, used, flags)
    return data[offset + 9:offset + 9 + used]


def _string(page, at):
    end = page.index(b"\0", at)
    return page[at:end], end + 1


class Tree:
    """A B+ tree: its header fields and pages."""

    def __init__(self, data):
        (self.magic, self.flags, self.page_size, structure, zero, splits, self.root, minus_one,
         self.total_pages, self.levels, self.count) = struct.unpack_from("<HHH16shhhhhhi", data, 0)
        self.structure = structure.rstrip(b"\0").decode("ascii")
        assert self.magic == 0x293B and zero == 0 and minus_one == -1
        assert len(data) == 38 + self.total_pages * self.page_size
        self.pages = [data[38 + n * self.page_size:38 + (n + 1) * self.page_size]
                      for n in range(self.total_pages)]

    def leftmost_leaf(self):
        page = self.root
        for _ in range(self.levels - 1):
            page = struct.unpack_from("<h", self.pages[page], 4)[0]
        return page

    def entries(self, split):
        """Every leaf entry in leaf-chain order; split(page, at) gives (key, end, value size)."""
        out, page, previous = [], self.leftmost_leaf(), -1
        while page != -1:
            data = self.pages[page]
            unused, count, back, following = struct.unpack_from("<HHhh", data, 0)
            assert back == previous, (page, back, previous)
            at = PAGE_HEADER_LEAF
            for _ in range(count):
                key, at, size = split(data, at)
                out.append((key, data[at:at + size]))
                at += size
            assert unused == self.page_size - at, (page, unused, at)
            previous, page = page, following
        assert len(out) == self.count
        return out

    def search(self, key, read_key, compare, value_size):
        """Descends from the root the way a reader looks a key up."""
        page = self.root
        for _ in range(self.levels - 1):
            data = self.pages[page]
            count, child = struct.unpack_from("<Hh", data, 2)
            at = PAGE_HEADER_INDEX
            for _ in range(count):
                entry_key, at = read_key(data, at)
                if compare(entry_key, key) > 0:
                    break
                child = struct.unpack_from("<H", data, at)[0]
                at += 2
            page = child
        data = self.pages[page]
        count = struct.unpack_from("<H", data, 2)[0]
        at = PAGE_HEADER_LEAF
        for _ in range(count):
            entry_key, at = read_key(data, at)
            if compare(entry_key, key) == 0:
                return data[at:at + value_size]
            at += value_size
        return None


def read_long(page, at):
    return struct.unpack_from("<i", page, at)[0], at + 4


def lz77(data):
    """Full LZ77 as the viewer decodes it, back references included."""
    out = bytearray()
    at = 0
    while at < len(data):
        flags = data[at]
        at += 1
        for bit in range(8):
            if at >= len(data):
                break
            if flags & (1 << bit):
                word = struct.unpack_from("<H", data, at)[0]
                at += 2
                start = len(out) - (word & 0x0FFF) - 1
                for i in range((word >> 12) + 3):
                    out.append(out[start + i])
            else:
                out.append(data[at])
                at += 1
    return bytes(out)


class Record:
    def __init__(self, position, data):
        (self.size, self.length2, self.previous, self.next, self.length1,
         self.kind) = struct.unpack_from("<iiiiiB", data, 0)
        self.position = position
        self.data1 = data[21:self.length1]
        self.data2 = data[self.length1:self.size]
        assert self.length2 == len(self.data2), "text stored uncompressed"


def topic_records(topic):
    """Every record of |TOPIC, walked through the next-record addresses."""
    blocks = [lz77(topic[n + 12:n + 4096]) for n in range(0, len(topic), 4096)]
    assert all(len(topic[n:n + 4096]) == 4096 for n in range(0, len(topic), 4096))
    records, position, previous = [], 12, -1
    while position != -1:
        block, offset = divmod(position - 12, 0x4000)
        data = blocks[block][offset:]
        record = Record(position, data)
        assert offset + record.size <= len(blocks[block]), "record inside its block"
        assert record.previous == previous
        record.block = block
        records.append(record)
        previous, position = position, record.next
    return records


def topic_offsets(records):
    """TOPICOFFSET of each topic header: block x 0x8000 + text length before it in its block."""
    offsets, characters, block = {}, 0, None
    for record in records:
        if record.block != block:
            block, characters = record.block, 0
        if record.kind == 0x02:
            offsets[block * 0x8000 + characters] = record
        elif record.kind == 0x20:
            characters += len(record.data2)
    return offsets
