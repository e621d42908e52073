import os
import tempfile
import unittest

from help_source import BOLD, ITALIC, NORMAL, HelpSourceError, parse_topic, read_topics

GOOD = """# The account editor
Context: 300
Keywords: account editor; random password

A paragraph over
two lines with **bold**, *italic* and a [link](file-commands), \\*not italic\\*.

## Fields

- **Name**: required
  and continued
1. first step
12. twelfth step
![The editor](account-editor.png)
"""


class Topics(unittest.TestCase):
    def test_a_topic_with_every_kind_of_block(self):
        t = parse_topic("06-account-editor.txt", GOOD)
        self.assertEqual((t.name, t.context_string, t.title, t.context), ("account-editor", "account_editor",
                                                                        "The account editor", 300))
        self.assertEqual(t.keywords, ["account editor", "random password"])
        self.assertEqual([(b.kind, b.line, b.marker) for b in t.blocks],
                         [("paragraph", 5, ""), ("heading", 8, ""), ("bullet", 10, ""), ("numbered", 12, "1"),
                          ("numbered", 13, "12"), ("picture", 14, "")])
        self.assertEqual([(s.text, s.style, s.link) for s in t.blocks[0].spans],
                         [("A paragraph over two lines with ", NORMAL, None), ("bold", BOLD, None),
                          (", ", NORMAL, None), ("italic", ITALIC, None), (" and a ", NORMAL, None),
                          ("link", NORMAL, "file-commands"), (", *not italic*.", NORMAL, None)])
        self.assertEqual([s.text for s in t.blocks[2].spans], ["Name", ": required and continued"])
        picture = t.blocks[5]
        self.assertEqual((picture.picture, picture.spans[0].text), ("account-editor.png", "The editor"))

    def test_bad_input_is_refused_with_its_line(self):
        cases = [
            ("# T\n\nCaf\u00e9 \u2192 here\n", 3, r"U\+2192 .* not in code page 1252"),
            ("# T\n\nA\ttab\n", 3, "tab character"),
            ("# T\n\nfirst line\nsecond **open\nthird\n", 4, r"\*\* is never closed"),
            ("# T\n\nuse `code`\n", 3, "backticks"),
            ("# T\n\n**bold *and italic* **\n", 3, "cannot be nested"),
            ("# T\n\n[a **b**](x)\n", 3, "cannot hold bold"),
            ("# T\n\n**see [x](y)**\n", 3, "cannot stand inside bold"),
            ("# T\n\nan [unclosed link\n", 3, "starts no link"),
            ("# T\n\nends with \\\n", 3, "backslash ends"),
            ("# T\nContext: ten\n", 2, "context number is one number"),
            ("# T\nContext: \u00b2\n", 2, "context number is one number"),
            ("# T\nContext: 4294967296\n", 2, "context number is one number"),
            ("# T\nContext: 1\nContext: 2\n", 3, "second context number"),
            ("# T\nKeywords: a; b; A\n", 2, "keyword 'A' appears twice"),
            ("# T\nKeywords: a;; b\n", 2, "keywords hold 1 to 255"),
            ("# T\nTitle: x\n", 2, "unknown field 'Title'"),
            ("# T\nno colon here\n", 2, "expected 'Context:'"),
            ("\n\nNo title\n", 3, "starts with its title"),
            ("# T\n\n# Second\n", 3, "one topic per file"),
            ("# T\n\n### Deep\n", 3, "only '## ' subheadings"),
            ("# T\n\n![no file]\n", 3, "a picture is a line of its own"),
        ]
        for text, line, message in cases:
            with self.subTest(text=text):
                with self.assertRaisesRegex(HelpSourceError, rf"^01-t\.txt:{line}: .*{message}"):
                    parse_topic("01-t.txt", text)

    def test_file_names_give_the_topic_names(self):
        for name in ("t.txt", "1-Upper.txt", "01-two_words.txt", "01--x.txt"):
            with self.subTest(name=name), self.assertRaisesRegex(HelpSourceError, "NN-topic-name.txt"):
                parse_topic(name, "# T\n")


class Folders(unittest.TestCase):
    def read(self, files):
        with tempfile.TemporaryDirectory() as folder:
            for name, text in files.items():
                with open(os.path.join(folder, name), "wb") as out:
                    out.write(text if isinstance(text, bytes) else text.encode("utf-8"))
            return read_topics(folder)

    def test_topics_come_in_file_order(self):
        topics = self.read({"10-b.txt": "# B\n\n[back](contents)\n", "02-a.txt": "# A\n",
                            "00-contents.txt": "# Contents\n\n[a](a), [b](b)\n", "notes.md": "ignored"})
        self.assertEqual([t.name for t in topics], ["contents", "a", "b"])

    def test_what_only_the_whole_set_shows(self):
        contents = "# Contents\nContext: 5\nKeywords: one\n\n[a](a)\n"
        cases = [
            ({"00-contents.txt": None, "01-a.txt": "# A\n"}, "01-a.txt", 1, "no contents topic"),
            ({"01-a.txt": "# A\nContext: 5\n"}, "01-a.txt", 1, "context number already used by"),
            ({"01-a.txt": "# A\nKeywords: two; ONE\n"}, "01-a.txt", 1, "keyword 'ONE' already belongs to"),
            ({"01-a.txt": "# contents\n"}, "01-a.txt", 1, "title already used"),
            ({"01-a.txt": "# A\n", "02-a.txt": "# B\n"}, "02-a.txt", 1, "topic name already used"),
            ({"01-a.txt": "# A\n\ntext\nsee [there](nowhere)\n"}, "01-a.txt", 4, "unknown topic 'nowhere'"),
            ({"01-a.txt": b"# A\n\n\xe9\n"}, "01-a.txt", 3, "not UTF-8"),
        ]
        for files, name, line, message in cases:
            with self.subTest(message=message):
                with self.assertRaisesRegex(HelpSourceError, rf"/{name}:{line}: .*{message}"):
                    merged = {"00-contents.txt": contents, **files}
                    self.read({n: t for n, t in merged.items() if t is not None})


if __name__ == "__main__":
    unittest.main()
