#!/usr/bin/env python3
"""Builds the help file and the user guide from the topics in docs/help.

    make_help.py SOURCE_DIR [--hlp OUT.hlp] [--guide OUT.md] [--html OUT.html]
                 [--check-guide FILE] [--contexts-header HEADER]...

--hlp writes the WinHelp file, --guide the Markdown user guide, --html the
guide as one HTML page with its pictures (from the folder above SOURCE_DIR)
and an anchor "context-N" for every context number of the headers;
--check-guide fails when FILE differs from the guide the topics give now;
--contexts-header fails when a help context number that the header names
has no topic: every integer constant of the header counts (#define NAME 100,
NAME = 100 in a constant or an enumeration) whose name matches --context-names
(a regular expression, default: any name). Outputs are replaced only whole and
only when everything succeeded. Python 3 standard library only.
"""

import argparse
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from help_source import HelpSourceError, read_topics  # noqa: E402
from hlp_format import HelpFormatError  # noqa: E402
from hlp_writer import write_help  # noqa: E402
from html_guide import anchors_of, context_anchor, render_html  # noqa: E402
from user_guide import render_guide  # noqa: E402

HELP_TITLE = "Cofferly Help"
GUIDE_TITLE = "Cofferly User Guide"

# "#define IDH_GENERAL 100", "constexpr unsigned kHelpGeneralPage = 100;",
# "HelpVersionPage = 800," (an enumerator).
CONSTANT = re.compile(r"(?:#define\s+(\w+)\s+|\b(\w+)\s*=\s*)(\d+)[uU]?\b")


def header_context_numbers(text, names=".*"):
    """The integer constants of a C or C++ header whose names match names."""
    wanted = re.compile(names)
    numbers = set()
    for match in CONSTANT.finditer(text):
        if wanted.fullmatch(match.group(1) or match.group(2)):
            numbers.add(int(match.group(3)))
    return numbers


def missing_contexts(topics, numbers):
    present = {topic.context for topic in topics}
    return sorted(n for n in numbers if n not in present)


def replace_file(path, data):
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    handle, temporary = tempfile.mkstemp(dir=folder, prefix=".make_help-")
    try:
        with os.fdopen(handle, "wb") as out:
            out.write(data)
        mask = os.umask(0)
        os.umask(mask)
        os.chmod(temporary, 0o666 & ~mask)  # not mkstemp's private 0600
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("source")
    parser.add_argument("--hlp")
    parser.add_argument("--guide")
    parser.add_argument("--html")
    parser.add_argument("--check-guide")
    parser.add_argument("--contexts-header", action="append", default=[])
    parser.add_argument("--context-names", default=".*")
    args = parser.parse_args(argv)
    try:
        topics = read_topics(args.source)
        numbers = set()
        for header in args.contexts_header:
            with open(header, encoding="cp1252") as text:
                found = header_context_numbers(text.read(), args.context_names)
            numbers |= found
            missing = missing_contexts(topics, found)
            if missing:
                raise HelpFormatError(f"{header}: help context numbers without a topic in "
                                      f"{args.source}: {', '.join(map(str, missing))}")
        outputs = []
        if args.hlp:
            outputs.append((args.hlp, write_help(topics, HELP_TITLE)))
        if args.html:
            page = render_html(topics, GUIDE_TITLE,
                               os.path.dirname(os.path.abspath(args.source.rstrip("/"))))
            anchors = anchors_of(page)
            unanchored = sorted(n for n in numbers if context_anchor(n) not in anchors)
            if unanchored:
                raise HelpFormatError(f"{args.html}: help context numbers without an anchor: "
                                      f"{', '.join(map(str, unanchored))}")
            outputs.append((args.html, page.encode("utf-8")))
        guide = render_guide(topics, GUIDE_TITLE).encode("utf-8")
        if args.check_guide:
            with open(args.check_guide, "rb") as committed:
                if committed.read() != guide:
                    raise HelpFormatError(f"{args.check_guide} is not the guide that {args.source} "
                                          "gives; run 'make guide' and commit it")
        if args.guide:
            outputs.append((args.guide, guide))
    except (HelpSourceError, HelpFormatError, OSError, re.error) as error:
        print(f"make_help: {error}", file=sys.stderr)
        return 1
    for path, data in outputs:
        replace_file(path, data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
