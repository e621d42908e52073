"""The committed help source: its context numbers, the committed guide, the build script."""

import contextlib
import io
import os
import re
import struct
import tempfile
import unittest

import hlp_reader
from make_help import header_context_numbers, main
from user_guide import slug

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
SOURCE = os.path.join(ROOT, "docs", "help")
GUIDE = os.path.join(ROOT, "docs", "user-guide.md")

# The context numbers the program opens help topics with, as the help header
# names them: a number added there without a topic fails here.
with open(os.path.join(ROOT, "src", "ui", "help_topic.h")) as header:
    CODE_CONTEXT_NUMBERS = header_context_numbers(header.read(), r"kHelp\w+")


def run(*args):
    errors = io.StringIO()
    with contextlib.redirect_stderr(errors):
        status = main(list(args))
    return status, errors.getvalue()


class CommittedHelp(unittest.TestCase):
    def test_every_context_number_of_the_program_reaches_a_topic_of_the_file(self):
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "cofferly.hlp")
            self.assertEqual(run(SOURCE, "--hlp", out), (0, ""))
            with open(out, "rb") as built:
                ctxomap = hlp_reader.internal_files(built.read())["|CTXOMAP"]
        count = struct.unpack_from("<H", ctxomap)[0]
        in_file = {struct.unpack_from("<I", ctxomap, 2 + 8 * n)[0] for n in range(count)}
        self.assertFalse(CODE_CONTEXT_NUMBERS - in_file,
                         f"context numbers without a topic in {SOURCE}")

    def test_the_committed_guide_is_the_one_the_source_gives(self):
        self.assertEqual(run(SOURCE, "--check-guide", GUIDE), (0, ""), "run 'make guide' and commit it")

    def test_the_guide_links_only_to_its_own_headings_and_existing_pictures(self):
        with open(GUIDE, encoding="utf-8") as guide:
            text = guide.read()
        anchors = {slug(h) for h in re.findall(r"^#+ (.*)$", text, re.M)}
        for target in re.findall(r"\]\(#([^)]*)\)", text):
            self.assertIn(target, anchors)
        pictures = re.findall(r"!\[[^\]]*\]\(([^)]*)\)", text)
        self.assertIn("main-window.png", pictures)
        self.assertTrue(os.path.exists(os.path.join(ROOT, "docs", "main-window.png")))

    def test_the_html_guide_anchors_every_context_and_holds_its_pictures(self):
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "cofferly.html")
            header = os.path.join(ROOT, "src", "ui", "help_topic.h")
            self.assertEqual(run(SOURCE, "--html", out, "--contexts-header", header,
                                 "--context-names", r"kHelp\w+"), (0, ""))
            with open(out, encoding="utf-8") as built:
                page = built.read()
        ids = set(re.findall(r'\bid="([^"]+)"', page))
        for number in CODE_CONTEXT_NUMBERS:
            self.assertIn(f"context-{number}", ids)
        for target in re.findall(r'href="#([^"]*)"', page):
            self.assertIn(target, ids)
        # One page: the pictures are inside it, no file beside it is needed.
        sources = re.findall(r'<img src="([^"]*)"', page)
        self.assertEqual(len(sources), len(re.findall(r"!\[", open(GUIDE, encoding="utf-8").read())))
        self.assertTrue(all(source.startswith("data:image/png;base64,") for source in sources))


class BuildScript(unittest.TestCase):
    def test_header_constants(self):
        header = """
            #define IDH_GENERAL 100
            constexpr unsigned kHelpVersionPage = 800u;
            enum HelpTopic { HelpPrintingPage = 900, HelpEditor=300 };
            #define IDM_HELP_CONTENTS 901
            const int kTicks = 1000; // kHelp == 5 is no definition
        """
        self.assertEqual(header_context_numbers(header), {100, 800, 900, 300, 901, 1000})
        self.assertEqual(header_context_numbers(header, r"IDH_\w+|kHelp\w+|Help\w+"), {100, 800, 900, 300})

    def test_a_number_without_topic_fails_the_build_and_writes_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            header = os.path.join(folder, "help_contexts.h")
            with open(header, "w") as h:
                h.write("#define IDH_GENERAL 100\n#define IDH_LOST 555\n")
            out = os.path.join(folder, "cofferly.hlp")
            status, errors = run(SOURCE, "--hlp", out, "--contexts-header", header)
            self.assertEqual(status, 1)
            self.assertIn("help_contexts.h: help context numbers without a topic", errors)
            self.assertIn(": 555", errors)
            self.assertFalse(os.path.exists(out))

    def test_bad_source_keeps_the_earlier_outputs(self):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "help")
            os.mkdir(source)
            with open(os.path.join(source, "00-contents.txt"), "w", encoding="utf-8") as t:
                t.write("# Contents\n\nArrows \u2192 are not in code page 1252.\n")
            out = os.path.join(folder, "old.hlp")
            with open(out, "wb") as old:
                old.write(b"earlier")
            status, errors = run(source, "--hlp", out)
            self.assertEqual(status, 1)
            self.assertIn("00-contents.txt:3: character U+2192", errors)
            with open(out, "rb") as kept:
                self.assertEqual(kept.read(), b"earlier")
            self.assertEqual(sorted(os.listdir(folder)), ["help", "old.hlp"], "no half-written file left")


if __name__ == "__main__":
    unittest.main()
