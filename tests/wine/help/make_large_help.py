#!/usr/bin/env python3
"""Writes a help file large enough for index pages in every tree and dozens
of |TOPIC blocks, for the Wine test to open with winhlp32.

    make_large_help.py OUT.hlp

Topic n (1 to 300) is titled "Topic number n", has context number 1000 + n,
the keywords "keyword n alpha" and "Keyword n beta", and links to topic n + 1
(300 to 1).
"""

import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "help"))

from help_source import check_topics, parse_topic  # noqa: E402
from hlp_writer import write_help  # noqa: E402

TOPICS = 300


def topics():
    made = [parse_topic("000-contents.txt", "# Contents\n\n- [First](topic-1)\n- [Last](topic-300)\n")]
    for n in range(1, TOPICS + 1):
        text = (f"# Topic number {n}\nContext: {1000 + n}\nKeywords: keyword {n} alpha; Keyword {n} beta\n\n"
                + f"Paragraph one of topic {n} with **bold** and *italic* words. " * 3
                + f"\n\n- an item that links to [the next topic](topic-{n % TOPICS + 1})\n")
        made.append(parse_topic(f"{n:03d}-topic-{n}.txt", text))
    check_topics(made)
    return made


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(write_help(topics(), "Large Test Help"))
