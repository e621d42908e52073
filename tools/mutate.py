#!/usr/bin/env python3
"""A mutation run over the pure sources.

Each mutant changes one operator, constant, truth value or key-table byte in
one file of a copy of the tree (build/mutation/tree-N, so the working tree is
never touched), rebuilds the native tests there and runs them; a mutant that
makes a test fail (or hang) is killed, one that does not compile is left out
of the count.

The files are every source the native build compiles into the pure library
or the companion's core, except those that include a platform header: the
list follows the sources.cmake files, so moved or new files need no edit
here. Every survivor needs a reason in tools/mutation-survivors.txt, keyed by
the file's name and the text of the line before and after the change; the
report shows each survivor with its reason, calls out those without one and
the reasons that no longer match, and the run fails while a survivor has none.

  tools/mutate.py [--files NAME...] [--most N] [--jobs N] [--asan] [--report FILE] [--list]
"""
import argparse
import fcntl
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

SOURCE_ROOT = pathlib.Path(__file__).resolve().parent.parent
WORK = SOURCE_ROOT / "build" / "mutation"
REASONS = SOURCE_ROOT / "tools" / "mutation-survivors.txt"
TREE_PARTS = ["CMakeLists.txt", "CMakePresets.json", "cmake", "src", "tests", "bench", "tools"]
PURE_TARGETS = {"cofferly_pure", "cofferly_cli_core"}
PLATFORM_HEADER = re.compile(
    r"^\s*#\s*include\s*<(windows\.h|bcrypt\.h|io\.h|share\.h|unistd\.h|fcntl\.h|termios\.h"
    r"|csignal|signal\.h|filesystem|sys/[^>]+)>", re.M)
OBJECT_TARGET = re.compile(r"-o CMakeFiles/(\w+)\.dir/")

SWAPS = [("==", "!="), ("!=", "=="), ("<=", "<"), (">=", ">"), ("&&", "||"), ("||", "&&")]
# A comparison has a blank on each side (clang-format), a template bracket not.
LONE = [(re.compile(r"(?<= )<(?= )"), "<="), (re.compile(r"(?<= )>(?= )"), ">="),
        (re.compile(r"(?<![+])\+(?![+=])"), "-"), (re.compile(r"(?<![-])-(?![-=>])"), "+")]
WORDS = [(re.compile(r"\btrue\b"), "false"), (re.compile(r"\bfalse\b"), "true")]
NUMBER = re.compile(r"(?<![\w.'])(\d+)(?![\w.'])")
HEX_BYTE = re.compile(r"0x([0-9A-F]{2})(?=,)")


def code_part(line):
    """The line without its comment and string literals (blanked, same length)."""
    out, i, quote = [], 0, None
    while i < len(line):
        c = line[i]
        if quote:
            out.append(" ")
            if c == "\\":
                out.append(" ")
                i += 1
            elif c == quote:
                quote = None
        elif c in "\"'":
            quote = c
            out.append(" ")
        elif line.startswith("//", i):
            break
        else:
            out.append(c)
        i += 1
    return "".join(out).ljust(len(line))


def sites(path):
    """(line index, start, end, replacement) of every mutant of one file."""
    lines = path.read_text().split("\n")
    found = []
    for n, line in enumerate(lines):
        stripped = line.strip()
        if stripped.startswith(("#", "//", "static_assert")):
            continue
        if path.name == "cipher_keys.cpp":
            for m in HEX_BYTE.finditer(line):
                value = (int(m.group(1), 16) + 1) % 256
                found.append((n, m.start(), m.end(), "0x%02X" % value))
            if stripped.startswith('"') and len(stripped) > 4:
                col = line.index('"') + 2
                ch = line[col]
                repl = "a" if ch != "a" else "b"
                found.append((n, col, col + 1, repl))
            continue
        code = code_part(line)
        for old, new in SWAPS:
            for m in re.finditer(re.escape(old), code):
                found.append((n, m.start(), m.end(), new))
        for pattern, new in LONE + WORDS:
            for m in pattern.finditer(code):
                found.append((n, m.start(), m.end(), new))
        for m in NUMBER.finditer(code):
            found.append((n, m.start(), m.end(), str(int(m.group(1)) + 1)))
    unique, seen = [], set()
    for n, start, end, new in found:
        text = lines[n][:start] + new + lines[n][end:]
        if (n, text) not in seen:
            seen.add((n, text))
            unique.append((n, start, end, new))
    return lines, unique


def read_reasons(path):
    """Entries of the reasons file: {file, before, afters, reason, line, used}.

    A block is the file's name (or a path ending in it), "- " and the line as
    it is, one or more "+ " and the line as a mutant makes it ("+ *" for any
    mutant of the line), then the reason on lines indented by two blanks.
    """
    entries, name, before, afters, reading = [], None, None, [], False
    if not path.exists():
        return entries
    for number, raw in enumerate(path.read_text().split("\n"), 1):
        if raw.startswith("#") or not raw.strip():
            continue
        if raw.startswith("  "):
            if reading:
                entries[-1]["reason"] += " " + raw.strip()
                continue
            if name is None or before is None or not afters:
                sys.exit(f"{path}:{number}: a reason before its file, line and mutant")
            entries.append({"file": name, "before": before, "afters": list(afters),
                            "reason": raw.strip(), "line": number, "used": False})
            reading = True
            continue
        reading = False
        if raw.startswith("- "):
            before, afters = raw[2:].strip(), []
        elif raw.startswith("+ "):
            afters.append(raw[2:].strip())
        else:
            name, before, afters = raw.strip(), None, []
    return entries


def same_file(entry_name, relative):
    return relative == entry_name or relative.endswith("/" + entry_name)


def reason_for(entries, relative, before, after):
    for entry in entries:
        if same_file(entry["file"], relative) and entry["before"] == before and \
                (after in entry["afters"] or "*" in entry["afters"]):
            return entry
    return None


def run(cmd, cwd, timeout):
    try:
        return subprocess.run(cmd, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=timeout).returncode
    except subprocess.TimeoutExpired:
        return "timeout"


class Worker:
    """One copy of the tree with its own build folder."""

    def __init__(self, index, build_jobs, sanitize):
        kind = "asan-" if sanitize else ""
        self.tree = WORK / f"{kind}tree-{index}"
        self.build = WORK / f"{kind}build-{index}"
        self.build_jobs = build_jobs
        self.sanitize = sanitize
        self.tests = self.build / "tests" / "native_tests"
        # Names the file a mutant is in while it is: a run stopped midway
        # leaves that file's mutant object newer than the copied source.
        self.marker = WORK / f"{kind}mutating-{index}"

    def prepare(self, check=True):
        self.tree.mkdir(parents=True, exist_ok=True)
        for part in TREE_PARTS:
            source, target = SOURCE_ROOT / part, self.tree / part
            if source.is_dir():
                # Afresh, so that moved files do not linger; copy2 keeps the
                # times, so what did not change is not rebuilt.
                shutil.rmtree(target, ignore_errors=True)
                shutil.copytree(source, target, ignore=shutil.ignore_patterns("__pycache__"))
            else:
                shutil.copy2(source, target)
        if self.marker.exists():
            (self.tree / self.marker.read_text()).touch()
            self.marker.unlink()
        subprocess.run(["cmake", "-S", ".", "-B", str(self.build), "-DCMAKE_BUILD_TYPE=Debug",
                        "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON",
                        f"-DCOFFERLY_SANITIZE={'ON' if self.sanitize else 'OFF'}"],
                       cwd=self.tree, check=True,
                       stdout=subprocess.DEVNULL)
        if check and not self.passes():
            # A run stopped by force can leave mutant objects behind: rebuild
            # everything once before giving up.
            subprocess.run(["cmake", "--build", str(self.build), "--target", "clean"],
                           cwd=self.tree, stdout=subprocess.DEVNULL)
            if not self.passes():
                sys.exit(f"mutate: the unmutated tests do not pass in {self.tree}")

    def passes(self):
        return self.make() == 0 and run([str(self.tests)], self.tree, 300) == 0

    def make(self):
        return run(["cmake", "--build", str(self.build), "--target", "native_tests",
                    f"-j{self.build_jobs}"], self.tree, 900)

    def pure_sources(self):
        """Sources of the pure targets, relative to the tree, platform files left out."""
        commands = json.loads((self.build / "compile_commands.json").read_text())
        found = set()
        for entry in commands:
            target = OBJECT_TARGET.search(entry["command"])
            path = pathlib.Path(entry["file"])
            if not target or target.group(1) not in PURE_TARGETS:
                continue
            if PLATFORM_HEADER.search(path.read_text()):
                continue
            found.add(str(path.relative_to(self.tree)))
        return sorted(found)

    def try_mutant(self, relative, lines, n, start, end, new):
        path = self.tree / relative
        original = "\n".join(lines)
        mutated = list(lines)
        mutated[n] = lines[n][:start] + new + lines[n][end:]
        self.marker.write_text(relative)
        path.write_text("\n".join(mutated))
        try:
            if self.make() != 0:
                return "build"
            return run([str(self.tests), "--gtest_brief=1", "--gtest_fail_fast"], self.tree, 60)
        finally:
            path.write_text(original)
            self.marker.unlink()


def spread(items, most):
    if most is None or len(items) <= most:
        return items
    step = len(items) / most
    return [items[int(i * step)] for i in range(most)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--files", nargs="*", default=None,
                        help="only these files (names or paths ending in them)")
    parser.add_argument("--most", type=int, default=None, help="at most N mutants, spread evenly")
    parser.add_argument("--jobs", type=int, default=max(1, min(8, (os.cpu_count() or 4) // 2)),
                        help="trees built and tested side by side")
    parser.add_argument("--report", default=None)
    parser.add_argument("--list", action="store_true", help="list the files and their mutants")
    parser.add_argument("--asan", action="store_true",
                        help="only the mutants whose reason says ASan catches them, built "
                             "with ASan and UBSan: each must be killed")
    args = parser.parse_args()
    entries = read_reasons(REASONS)
    WORK.mkdir(parents=True, exist_ok=True)
    lock = open(WORK / "lock", "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError:
        sys.exit("mutate: another run is using build/mutation")

    workers = [Worker(i, max(2, (os.cpu_count() or 4) // max(1, args.jobs)), args.asan)
               for i in (["list"] if args.list else range(args.jobs))]
    with ThreadPoolExecutor(len(workers)) as pool:
        list(pool.map(lambda w: w.prepare(not args.list), workers))
    prepared = time.monotonic()
    sources = workers[0].pure_sources()
    every = []
    for relative in sources:
        lines, found = sites(workers[0].tree / relative)
        every += [(relative, lines, s) for s in found]
    counts = {name: sum(1 for r, _, _ in every if r == name) for name in sources}
    if args.list:
        for name in sources:
            print(f"{counts[name]:5} {name}")
        print(f"{len(every):5} mutants in {len(sources)} files")
        return 0
    if args.files is not None:
        wanted = [name for name in sources if any(same_file(f, name) for f in args.files)]
        missing = [f for f in args.files if not any(same_file(f, name) for name in sources)]
        if missing:
            sys.exit("mutate: not a pure source: " + ", ".join(missing))
        every = [m for m in every if m[0] in wanted]
    if args.asan:
        # Only the mutants whose reason is that ASan catches them: a
        # survivor here is a reason that does not hold.
        def said_caught(m):
            relative, lines, (n, start, end, new) = m
            after = (lines[n][:start] + new + lines[n][end:]).strip()
            entry = reason_for(entries, relative, lines[n].strip(), after)
            return entry is not None and entry["reason"].startswith("ASan:")
        every = [m for m in every if said_caught(m)]
    chosen = spread(every, args.most)

    # Each worker takes runs of mutants of one file, so that a file is rebuilt
    # once when the worker moves on; long files are cut so that all share.
    by_file = {}
    for m in chosen:
        by_file.setdefault(m[0], []).append(m)
    size = max(4, min(25, len(chosen) // (4 * len(workers)) + 1))
    queue = sorted((batch[i:i + size] for batch in by_file.values()
                    for i in range(0, len(batch), size)), key=len, reverse=True)
    guard = threading.Lock()
    results = []

    def work(worker):
        while True:
            with guard:
                if not queue:
                    return
                batch = queue.pop(0)
            for relative, lines, (n, start, end, new) in batch:
                outcome = worker.try_mutant(relative, lines, n, start, end, new)
                after = (lines[n][:start] + new + lines[n][end:]).strip()
                with guard:
                    results.append((relative, n, lines[n].strip(), after, outcome))
                    if len(results) % 50 == 0:
                        print(f"{len(results)} of {len(chosen)} mutants tried", flush=True)
                    if outcome == 0:
                        print(f"SURVIVED {relative}:{n + 1}: {lines[n].strip()}  ->  {after}",
                              flush=True)

    with ThreadPoolExecutor(len(workers)) as pool:
        list(pool.map(work, workers))
    finished = time.monotonic()

    results.sort(key=lambda r: (r[0], r[1], r[3]))
    built = [r for r in results if r[4] != "build"]
    survivors = [r for r in built if r[4] == 0]
    killed = len(built) - len(survivors)
    explained, unexplained = [], []
    for relative, n, before, after, _ in survivors:
        entry = reason_for(entries, relative, before, after)
        if entry and not args.asan:
            entry["used"] = True
            explained.append((relative, n, before, after, entry["reason"]))
        else:
            unexplained.append((relative, n, before, after))

    # Reasons that no longer hold: their line is gone, or their mutant ran and
    # was killed.
    ran = {(r[0], r[2], r[3]): r[4] for r in built}
    present = {name: {line.strip() for line in (workers[0].tree / name).read_text().split("\n")}
               for name in sources}
    stale = []
    for entry in entries:
        if entry["used"]:
            continue
        files = [name for name in sources if same_file(entry["file"], name)]
        if not files:
            if args.files is None:
                stale.append((entry, "no pure source of this name"))
            continue
        if not any(entry["before"] in present[name] for name in files):
            stale.append((entry, "the line is no longer in the file"))
        elif not args.asan and any(ran.get((name, entry["before"], after), 0) != 0
                 for name in files for after in entry["afters"]
                 if (name, entry["before"], after) in ran):
            stale.append((entry, "its mutant is killed now"))

    minutes = (finished - prepared) / 60
    per_mutant = (finished - prepared) * len(workers) / max(len(results), 1)
    lines = [
        f"{len(sources)} pure files, {len(every)} mutants of them chosen "
        f"{len(results)}; {len(results) - len(built)} did not build",
        f"{killed} of {len(built)} mutants killed "
        f"({100.0 * killed / max(len(built), 1):.1f} %), {len(survivors)} survived: "
        f"{len(explained)} with a reason, {len(unexplained)} without",
        f"{minutes:.1f} minutes with {len(workers)} workers, {per_mutant:.1f} s a mutant per "
        f"worker",
    ]
    if not args.asan and len(results) < sum(counts.values()):
        lines.append(f"every mutant of every pure file ({sum(counts.values())}) would take "
                     f"about {sum(counts.values()) * per_mutant / len(workers) / 60:.0f} minutes")
    lines.append("")
    if unexplained:
        if args.asan:
            lines.append(f"SURVIVED UNDER ASAN ({len(unexplained)}): their reason does not hold")
        else:
            lines.append(f"SURVIVORS WITHOUT A REASON ({len(unexplained)}): add one to "
                         f"{REASONS.relative_to(SOURCE_ROOT)} or a test that kills them")
        for relative, n, before, after in unexplained:
            lines += [f"  {relative}:{n + 1}", f"    - {before}", f"    + {after}"]
        lines.append("")
    if stale:
        lines.append(f"REASONS THAT NO LONGER MATCH ({len(stale)})")
        for entry, why in stale:
            lines.append(f"  {REASONS.name}:{entry['line']} {entry['file']}: {entry['before']}"
                         f"  ({why})")
        lines.append("")
    lines.append(f"Survivors with their reason ({len(explained)})")
    for relative, n, before, after, reason in explained:
        lines += [f"  {relative}:{n + 1}", f"    - {before}", f"    + {after}", f"    {reason}"]
    text = "\n".join(lines) + "\n"
    print(text, end="")
    if args.report:
        pathlib.Path(args.report).parent.mkdir(parents=True, exist_ok=True)
        pathlib.Path(args.report).write_text(text)
    return 1 if unexplained else 0


if __name__ == "__main__":
    sys.exit(main())
