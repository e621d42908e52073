import struct
import unittest

import hlp_reader
from hlp_format import (HelpFormatError, btree, compressed_long, compressed_short, compressed_ushort,
                        context_hash, literal_lz77)


class CompressedNumbers(unittest.TestCase):
    def test_each_form_at_its_limits(self):
        cases = [
            (compressed_short, 0, "80"), (compressed_short, 12, "98"), (compressed_short, -64, "00"),
            (compressed_short, 63, "fe"), (compressed_short, 64, "8180"), (compressed_short, -65, "7f7f"),
            (compressed_short, -16384, "0100"), (compressed_short, 16383, "ffff"),
            (compressed_ushort, 0, "00"), (compressed_ushort, 51, "66"), (compressed_ushort, 127, "fe"),
            (compressed_ushort, 128, "0101"), (compressed_ushort, 32767, "ffff"),
            (compressed_long, 51, "6680"), (compressed_long, -16384, "0000"),
            (compressed_long, 16383, "feff"),
            (compressed_long, 16384, "01800080"), (compressed_long, -16385, "ff7fff7f"),
        ]
        for encode, value, expected in cases:
            with self.subTest(encode=encode.__name__, value=value):
                self.assertEqual(encode(value), bytes.fromhex(expected))

    def test_values_beyond_the_long_form_are_refused(self):
        for encode, value in [(compressed_short, 16384), (compressed_short, -16385), (compressed_ushort, -1),
                              (compressed_ushort, 32768), (compressed_long, 0x40000000)]:
            with self.subTest(encode=encode.__name__, value=value), self.assertRaises(HelpFormatError):
                encode(value)


class ContextHash(unittest.TestCase):
    def test_known_values(self):
        self.assertEqual(context_hash("IDH_100"), 2143542237)  # measured against winhlp32
        self.assertEqual(context_hash("idh_100"), context_hash("IDH_100"))
        self.assertEqual(context_hash(""), 0)
        # Wraps at 32 bits and comes out signed, the way |CONTEXT sorts it.
        self.assertLess(context_hash("getting_started"), 0)
        self.assertEqual(context_hash("getting_started") & 0xFFFFFFFF, 0xFA1568DC)

    def test_characters_outside_the_table_are_refused(self):
        for name in ("file-commands", "two words", "caf\u00e9"):
            with self.subTest(name=name), self.assertRaises(HelpFormatError):
                context_hash(name)


class LiteralLz77(unittest.TestCase):
    def test_a_full_block_of_data_fills_the_compressed_area_exactly(self):
        data = bytes(range(256)) * 14 + bytes(46)  # 3630 bytes
        packed = literal_lz77(data)
        self.assertEqual(len(packed), 4084)
        self.assertEqual(hlp_reader.lz77(packed), data)

    def test_a_partial_last_group(self):
        self.assertEqual(literal_lz77(b"abcdefghij"), b"\0abcdefgh\0ij")
        self.assertEqual(hlp_reader.lz77(literal_lz77(b"abcdefghij")), b"abcdefghij")


def long_entries(count):
    # Signed order, the way |CONTEXT holds its hashes.
    values = sorted({context_hash(f"topic_{n}") for n in range(count)})
    return [(struct.pack("<i", v), struct.pack("<I", n)) for n, v in enumerate(values)]


def string_entries(count):
    words = sorted(f"keyword {n:04d} " + "x" * (n % 23) for n in range(count))
    return [(w.encode() + b"\0", struct.pack("<HI", 1, 4 * n)) for n, w in enumerate(words)]


def read_string(page, at):
    end = page.index(b"\0", at)
    return page[at:end + 1], end + 1


def compare_bytes(a, b):
    return (a > b) - (a < b)


class Trees(unittest.TestCase):
    def check(self, entries, page_size, levels, key_reader, compare, value_size):
        tree = hlp_reader.Tree(btree(entries, "L4", page_size=page_size))
        self.assertEqual((tree.levels, tree.count), (levels, len(entries)))
        self.assertEqual(tree.root, tree.total_pages - 1)

        def split(page, at):
            key, end = key_reader(page, at)
            return key, end, value_size

        chain = tree.entries(split)
        keys = [key_reader(k + v, 0)[0] for k, v in entries]
        self.assertEqual([k for k, _ in chain], keys, "leaves in order, linked both ways")
        for (key, value), wanted in zip(entries, keys):
            self.assertEqual(tree.search(wanted, key_reader, compare, value_size), value, wanted)
        return tree

    def test_one_leaf_while_it_fits(self):
        tree = self.check(long_entries(255), 0x800, 1, hlp_reader.read_long, compare_bytes, 4)
        self.assertEqual(tree.total_pages, 1)

    def test_an_index_page_once_a_leaf_overflows(self):
        tree = self.check(long_entries(256), 0x800, 2, hlp_reader.read_long, compare_bytes, 4)
        self.assertEqual(tree.total_pages, 3)

    def test_several_index_levels_with_long_keys(self):
        # Small pages force a third level: 300 entries of about 20 bytes.
        self.check(string_entries(300), 0x100, 3, read_string, compare_bytes, 6)

    def test_an_empty_tree_is_one_empty_leaf(self):
        tree = self.check([], 0x800, 1, hlp_reader.read_long, compare_bytes, 4)
        self.assertEqual(tree.total_pages, 1)

    def test_an_entry_larger_than_a_page_is_refused(self):
        with self.assertRaises(HelpFormatError):
            btree([(b"x" * 300 + b"\0", b"1234")], "z4", page_size=0x100)


if __name__ == "__main__":
    unittest.main()
