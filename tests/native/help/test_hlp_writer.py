import struct
import unittest

import hlp_reader
import make_large_help
from help_source import parse_topic
from hlp_format import HelpFormatError, context_hash
from hlp_writer import paragraph, write_help


def topic(number, name, title, body, context=None, keywords=()):
    head = f"# {title}\n"
    if context is not None:
        head += f"Context: {context}\n"
    if keywords:
        head += f"Keywords: {'; '.join(keywords)}\n"
    return parse_topic(f"{number:03d}-{name}.txt", head + "\n" + body)


def large_help():
    """The Wine test's large file: index pages in every tree, dozens of blocks."""
    return make_large_help.topics()


class Paragraphs(unittest.TestCase):
    def test_the_measured_example(self):
        data1, data2 = paragraph([(0, b"Second paragraph with ", None), (1, b"bold text", None),
                                  (0, b" in the middle.", None)], space_below=12)
        self.assertEqual(data1, bytes.fromhex("66 80 66 00 80 00 00 04 00 98"
                                              "80 00 00 80 01 00 80 00 00 82 FF"))
        self.assertEqual(data2, b"\0Second paragraph with \0bold text\0 in the middle.\0\0")

    def test_a_jump_wraps_its_text_between_hotspot_commands(self):
        data1, data2 = paragraph([(0, b"see ", None), (0, b"there", 1234), (0, b".", None)])
        self.assertTrue(data1.endswith(bytes.fromhex("80 00 00") + b"\xE3" + struct.pack("<i", 1234)
                                       + bytes.fromhex("89 82 FF")))
        self.assertEqual(data2, b"\0see \0there\0.\0\0")


class WholeFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.topics = large_help()
        cls.files = hlp_reader.internal_files(write_help(cls.topics, "Test Help"))
        cls.records = hlp_reader.topic_records(cls.files["|TOPIC"])
        cls.by_offset = hlp_reader.topic_offsets(cls.records)

    def title_at(self, offset):
        return self.by_offset[offset].data2.decode("cp1252")

    def test_the_internal_files(self):
        self.assertEqual(sorted(self.files),
                         ["|CONTEXT", "|CTXOMAP", "|FONT", "|KWBTREE", "|KWDATA", "|SYSTEM", "|TOPIC"])
        self.assertGreater(len(self.files["|TOPIC"]) // 4096, 30)

    def test_system_names_the_contents_topic(self):
        system = self.files["|SYSTEM"]
        self.assertEqual(struct.unpack_from("<HHHIH", system, 0), (0x036C, 21, 1, 0, 4))
        at, records = 12, {}
        while at < len(system):
            kind, size = struct.unpack_from("<HH", system, at)
            records[kind] = system[at + 4:at + 4 + size]
            at += 4 + size
        self.assertEqual(records[1], b"Test Help\0")
        self.assertEqual(self.title_at(struct.unpack("<I", records[3])[0]), "Contents")
        self.assertEqual(len(records[6]), 90)

    def test_every_context_number_reaches_its_topic(self):
        ctxomap = self.files["|CTXOMAP"]
        count = struct.unpack_from("<H", ctxomap)[0]
        pairs = dict(struct.unpack_from("<II", ctxomap, 2 + 8 * n) for n in range(count))
        self.assertEqual(sorted(pairs), list(range(1001, 1301)))
        for number, offset in pairs.items():
            self.assertEqual(self.title_at(offset), f"Topic number {number - 1000}")

    def test_every_topic_is_found_by_its_hash(self):
        tree = hlp_reader.Tree(self.files["|CONTEXT"])
        self.assertEqual((tree.structure, tree.page_size, tree.levels), ("L4", 0x800, 2))
        compare = lambda a, b: (a > b) - (a < b)  # noqa: E731
        for t in self.topics:
            found = tree.search(context_hash(t.context_string), hlp_reader.read_long, compare, 4)
            self.assertIsNotNone(found, t.name)
            self.assertEqual(self.title_at(struct.unpack("<I", found)[0]), t.title)

    def test_keywords_in_index_order_each_reaching_its_topic(self):
        tree = hlp_reader.Tree(self.files["|KWBTREE"])
        self.assertEqual(tree.structure, "F24")
        self.assertGreater(tree.levels, 1)

        def split(page, at):
            end = page.index(b"\0", at)
            return page[at:end].decode("cp1252"), end + 1, 6

        entries = tree.entries(split)
        words = [w for w, _ in entries]
        self.assertEqual(words, sorted(words, key=lambda w: (w.lower(), w)))
        self.assertEqual(len(words), 600)
        kwdata = self.files["|KWDATA"]
        for word, value in entries:
            count, at = struct.unpack("<HI", value)
            self.assertEqual(count, 1)
            number = int(word.split()[1])
            self.assertEqual(self.title_at(struct.unpack_from("<I", kwdata, at)[0]), f"Topic number {number}")

    def test_topic_headers_point_at_their_text_and_at_each_other(self):
        heads = [r for r in self.records if r.kind == 0x02]
        self.assertEqual(len(heads), 301)
        position = {r.position: r for r in self.records}
        offset_of = {id(r): o for o, r in self.by_offset.items()}
        for number, head in enumerate(heads):
            (_size, back, forward, topic_number, non_scroll, scroll,
             following) = struct.unpack("<iiiiiii", head.data1)
            self.assertEqual((topic_number, non_scroll), (number, -1))
            self.assertIn(head.data2, position[scroll].data2, "the title is the first paragraph")
            after = heads[number + 1] if number + 1 < len(heads) else None
            self.assertEqual(following, after.position if after else -1)
            self.assertEqual(forward, offset_of[id(after)] if after else -1)
            self.assertEqual(back, offset_of[id(heads[number - 1])] if number else -1)

    def test_links_jump_by_the_target_hash(self):
        self.assertTrue(any(b"\xE3" + struct.pack("<i", context_hash("topic_2")) in r.data1
                            and b"the next topic" in r.data2 for r in self.records if r.kind == 0x20))


class Limits(unittest.TestCase):
    def test_a_paragraph_too_long_for_a_block_names_its_line(self):
        topics = [topic(0, "contents", "Contents", "Short.\n\n" + "word " * 800 + "\n")]
        with self.assertRaisesRegex(HelpFormatError, r"000-contents.txt:5: paragraph of \d+ bytes"):
            write_help(topics, "Test Help")


if __name__ == "__main__":
    unittest.main()
