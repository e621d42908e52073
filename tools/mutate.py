#!/usr/bin/env python3
"""A mutation run over the pure sources and the companion's core.

Each mutant changes one span of one file (tools/mutation_sites.py lists the
operators) in a copy of the tree (build/mutation/tree-N, so the working tree
is never touched), rebuilds the native tests there and runs them; a mutant
that makes a test fail (or hang) is killed; one that a reason says survives
must die a second time to count. One that does not compile, or
compiles to the same object (code another platform's branch holds), is left
out of the count.

The files are every source the native build compiles into the pure library,
the companion's core and the POSIX file operations, those with POSIX headers
included: the list follows the sources.cmake files, so moved or new files
need no edit here. Every survivor needs a reason in
tools/mutation-survivors.txt, keyed to one line of one file; the run fails
while a survivor has none, and while a reason matches no line, several
lines, or no mutant that survives.

  tools/mutate.py [--files NAME...] [--since REV] [--operators OP...] [--most N]
                  [--jobs N] [--reasoned] [--asan] [--report FILE] [--list]
                  [--check-reasons]
"""
import argparse
import collections
import fcntl
import hashlib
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

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import mutation_sites  # noqa: E402

SOURCE_ROOT = pathlib.Path(__file__).resolve().parent.parent
# A check of the reasons alone (make test) works beside a running pass.
WORK = pathlib.Path(os.environ.get("COFFERLY_MUTATION_WORK") or SOURCE_ROOT / "build" / "mutation")
REASONS = SOURCE_ROOT / "tools" / "mutation-survivors.txt"
TREE_PARTS = ["CMakeLists.txt", "CMakePresets.json", "cmake", "src", "tests", "bench", "tools"]
PURE_TARGETS = {"cofferly_pure", "cofferly_cli_core", "cofferly_platform_files", "cofferly_random"}
OBJECT_TARGET = re.compile(r"-o (CMakeFiles/(\w+)\.dir/\S+)")
# Kinds of reason whose mutant the program cannot tell apart: counted apart
# from the mutants a test should kill.
EQUIVALENT_KINDS = ("equivalent", "unreachable", "unobservable")
# A suite slower than this runs after the others, so that most mutants die
# before it starts.
SLOW_SUITE_MS = 1000


def read_reasons(path):
    """Entries of the reasons file.

    A block is the file's name (or a path ending in it), "- " and the line as
    it is, then optionally "< " the line before it, "> " the line after it
    (the nearest lines that are not blank) and "@ N" (the Nth of the lines
    left), one or more "+ " and the line as a mutant makes it ("+ *" for any
    mutant of the line), then the reason on lines indented by two blanks.
    The block must name exactly one line of its file.
    """
    entries, current, reading = [], None, False
    if not path.exists():
        return entries
    name = None
    for number, raw in enumerate(path.read_text().split("\n"), 1):
        if raw.startswith("#") or not raw.strip():
            continue
        if raw.startswith("  "):
            if reading:
                entries[-1]["reason"] += " " + raw.strip()
                continue
            if current is None or not current["afters"]:
                sys.exit(f"{path}:{number}: a reason before its file, line and mutant")
            entries.append(dict(current, afters=list(current["afters"]), reason=raw.strip(),
                                line=number, used=False, index=None))
            current = dict(current, afters=[])
            reading = True
            continue
        reading = False
        tag, text = raw[:2], raw[2:].strip()
        if tag == "- ":
            current = {"file": name, "before": text, "previous": None, "next": None,
                       "occurrence": None, "afters": []}
        elif current is not None and tag == "< ":
            current["previous"] = text
        elif current is not None and tag == "> ":
            current["next"] = text
        elif current is not None and tag == "@ ":
            current["occurrence"] = int(text)
        elif current is not None and tag == "+ ":
            current["afters"].append(text)
        else:
            name, current = raw.strip(), None
    return entries


def neighbour(lines, n, step):
    n += step
    while 0 <= n < len(lines) and not lines[n].strip():
        n += step
    return lines[n].strip() if 0 <= n < len(lines) else None


def resolve(entry, lines):
    """The line indices an entry names in a file's lines."""
    found = [n for n, line in enumerate(lines) if line.strip() == entry["before"]]
    if entry["previous"] is not None:
        found = [n for n in found if neighbour(lines, n, -1) == entry["previous"]]
    if entry["next"] is not None:
        found = [n for n in found if neighbour(lines, n, 1) == entry["next"]]
    if entry["occurrence"] is not None:
        k = entry["occurrence"] - 1
        found = found[k:k + 1] if 0 <= k < len(found) else []
    return found


def same_file(entry_name, relative):
    return relative == entry_name or relative.endswith("/" + entry_name)


def run(cmd, cwd, timeout):
    try:
        return subprocess.run(cmd, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=timeout).returncode
    except subprocess.TimeoutExpired:
        return "timeout"


FAILED_TEST = re.compile(r"^\[  FAILED  \] (\w+)\.\w+", re.M)


def run_tests(cmd, cwd, timeout):
    """The outcome of a test run, and the suite of its first failing test."""
    try:
        done = subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              timeout=timeout)
    except subprocess.TimeoutExpired:
        return "timeout", None
    failed = FAILED_TEST.search(done.stdout.decode(errors="replace"))
    return done.returncode, failed.group(1) if failed else None


def build_options():
    """Ninja, lld and no debug information where the machine has them: a
    mutant's rebuild is mostly the link, and these make it about 2.5 times
    faster."""
    options = ["-DCMAKE_BUILD_TYPE=Debug", "-DCMAKE_CXX_FLAGS_DEBUG=-O0",
               "-DCMAKE_C_FLAGS_DEBUG=-O0"]
    if shutil.which("ninja"):
        options += ["-G", "Ninja"]
    if shutil.which("ld.lld"):
        options += ["-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld"]
    return options


def digest(path):
    try:
        return hashlib.sha256(path.read_bytes()).hexdigest()
    except OSError:
        return None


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
        self.objects, self.baseline, self.suite_seconds = {}, {}, {}
        self.phases = [([], 300)]
        # The suites that killed this worker's last mutants of each file: a
        # mutant of the same file is tried against them first, so that most
        # die in a second rather than after the whole run.
        self.killers = collections.defaultdict(list)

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
        options = build_options()
        cache = self.build / "CMakeCache.txt"
        wanted = "Ninja" if "Ninja" in options else "Unix Makefiles"
        if cache.exists() and f"CMAKE_GENERATOR:INTERNAL={wanted}\n" not in cache.read_text():
            shutil.rmtree(self.build)
        subprocess.run(["cmake", "-S", ".", "-B", str(self.build)] + options +
                       ["-DCMAKE_EXPORT_COMPILE_COMMANDS=ON",
                        f"-DCOFFERLY_SANITIZE={'ON' if self.sanitize else 'OFF'}"],
                       cwd=self.tree, check=True, stdout=subprocess.DEVNULL)
        self.read_objects()
        if not check:
            return
        if not self.passes():
            # A run stopped by force can leave mutant objects behind: rebuild
            # everything once before giving up.
            subprocess.run(["cmake", "--build", str(self.build), "--target", "clean"],
                           cwd=self.tree, stdout=subprocess.DEVNULL)
            if not self.passes():
                sys.exit(f"mutate: the unmutated tests do not pass in {self.tree}")
        self.baseline = {name: digest(path) for name, path in self.objects.items()}

    def read_objects(self):
        commands = json.loads((self.build / "compile_commands.json").read_text())
        for entry in commands:
            target = OBJECT_TARGET.search(entry["command"])
            if not target or target.group(2) not in PURE_TARGETS:
                continue
            path = pathlib.Path(entry["file"])
            # Sources generated into the build folder (the word list) have
            # no line of their own to mutate.
            if self.tree not in path.parents:
                continue
            relative = str(path.relative_to(self.tree))
            self.objects[relative] = pathlib.Path(entry["directory"]) / target.group(1)

    def passes(self):
        if self.make() != 0:
            return False
        timing = self.build / "baseline-tests.json"
        started = time.monotonic()
        if run([str(self.tests), f"--gtest_output=json:{timing}"], self.tree, 600) != 0:
            return False
        whole = time.monotonic() - started
        suites = json.loads(timing.read_text()).get("testsuites", [])
        self.suite_seconds = {s["name"]: float(s.get("time", "0s").rstrip("s")) for s in suites}
        slow = [s for s in suites if float(s.get("time", "0s").rstrip("s")) * 1000 > SLOW_SUITE_MS]
        slow_time = sum(float(s["time"].rstrip("s")) for s in slow)
        names = ":".join(s["name"] + ".*" for s in slow)
        limit = lambda seconds: 3 * seconds + 20  # noqa: E731
        if slow:
            self.phases = [([f"--gtest_filter=-{names}"], limit(whole - slow_time)),
                           ([f"--gtest_filter={names}"], limit(slow_time))]
        else:
            self.phases = [([], limit(whole))]
        return True

    def phases_for(self, relative):
        """The test runs for a mutant: its file's known killers first, then
        every other suite in the usual phases."""
        known = self.killers.get(relative)
        if not known:
            return self.phases
        first = ":".join(k + ".*" for k in known)
        # A mutant that makes a killer hang is killed by its timeout: the
        # suites' own time, not the whole phase's, bounds the wait.
        seconds = 3 * sum(self.suite_seconds.get(k, 10) for k in known) + 10
        phases = [([f"--gtest_filter={first}"], seconds)]
        for extra, seconds in self.phases:
            pattern = extra[0][len("--gtest_filter="):] if extra else "*"
            positive, _, negative = pattern.partition("-")
            negative = ":".join(p for p in (negative, first) if p)
            phases.append(([f"--gtest_filter={positive or '*'}-{negative}"], seconds))
        return phases

    def make(self):
        return run(["cmake", "--build", str(self.build), "--target", "native_tests",
                    f"-j{self.build_jobs}"], self.tree, 900)

    def sources(self):
        """The mutated sources, relative to the tree."""
        return sorted(name for name in self.objects
                      if not re.search(r"#\s*include\s*<windows\.h>",
                                       (self.tree / name).read_text()))

    def try_mutant(self, relative, text, mutant, confirm=False):
        """0 when the mutant survives; with `confirm` (a reason says it
        survives), a death is tried again before it counts."""
        path = self.tree / relative
        self.marker.write_text(relative)
        path.write_text(mutation_sites.apply(text, mutant))
        try:
            if self.make() != 0:
                return "build"
            if relative in self.baseline and digest(self.objects[relative]) == \
                    self.baseline[relative]:
                return "same"
            outcome, killer = self.test_phases(self.phases_for(relative))
            if outcome != 0 and confirm:
                # A suite that fails under load, or a short limit passed on a
                # busy machine, would otherwise void a reason: a death that
                # does not repeat with twice the time is not the mutant's.
                again, _ = self.test_phases([(extra, 2 * seconds)
                                             for extra, seconds in self.phases])
                if again == 0:
                    print(f"NOT REPEATED {relative}:{mutant.line + 1}: "
                          f"{killer or 'a suite'} gave {outcome} once", flush=True)
                    return 0
            if outcome != 0 and killer:
                known = self.killers[relative]
                if killer in known:
                    known.remove(killer)
                known.insert(0, killer)
                del known[4:]
            return outcome
        finally:
            path.write_text(text)
            self.marker.unlink()

    def test_phases(self, phases):
        """The first failing outcome of the phases and its suite, or 0."""
        for extra, seconds in phases:
            outcome, killer = run_tests(
                [str(self.tests), "--gtest_brief=1", "--gtest_fail_fast"] + extra,
                self.tree, seconds)
            if outcome != 0:
                return outcome, killer
        return 0, None


def changed_lines(rev, sources):
    """{source: set of line indices} changed since rev (new side of the diff)."""
    diff = subprocess.run(["git", "diff", "-U0", rev, "--", "src"], cwd=SOURCE_ROOT, check=True,
                          capture_output=True, text=True).stdout
    found, name = {}, None
    for line in diff.split("\n"):
        if line.startswith("+++ "):
            name = line[6:] if line.startswith("+++ b/") else None
        elif line.startswith("@@") and name in sources:
            m = re.match(r"@@ -\S+ \+(\d+)(?:,(\d+))? @@", line)
            first, count = int(m.group(1)), int(m.group(2) or "1")
            found.setdefault(name, set()).update(range(first - 1, first - 1 + count))
    return found


def spread(items, most):
    if most is None or len(items) <= most:
        return items
    step = len(items) / most
    return [items[int(i * step)] for i in range(most)]


def kind_of(reason):
    if reason.startswith("ASan:"):
        return "asan"
    for kind in EQUIVALENT_KINDS:
        if reason.startswith(kind):
            return "equivalent"
    return "other"


def figures_table(title, rows):
    """A Markdown table: killed, ASan, equivalent, without a reason, score."""
    out = [f"| {title} | Mutants | Killed | Killed by ASan | Equivalent | Survived | Score |",
           "|---|---:|---:|---:|---:|---:|---:|"]
    total = collections.Counter()
    for key in sorted(rows):
        c = rows[key]
        total.update(c)
        out.append(row_text(key, c))
    out.append(row_text("**all**", total))
    return out


def row_text(key, c):
    counted = c["mutants"] - c["equivalent"]
    score = 100.0 * (c["killed"] + c["asan"]) / counted if counted else 100.0
    return (f"| {key} | {c['mutants']} | {c['killed']} | {c['asan']} | {c['equivalent']} | "
            f"{c['survived']} | {score:.1f} % |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--files", nargs="*", default=None,
                        help="only these files (names or paths ending in them)")
    parser.add_argument("--since", default=None, metavar="REV",
                        help="only the lines of the sources changed since REV")
    parser.add_argument("--operators", nargs="*", default=None, help="only these operators")
    parser.add_argument("--most", type=int, default=None, help="at most N mutants, spread evenly")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4,
                        help="trees built and tested side by side (all cores by default)")
    parser.add_argument("--report", default=None)
    parser.add_argument("--list", action="store_true", help="list the files and their mutants")
    parser.add_argument("--check-reasons", action="store_true",
                        help="only check, without building, that each reason names one line "
                             "and a mutant of it")
    parser.add_argument("--reasoned", action="store_true",
                        help="only the mutants a reason names, to check the reasons again")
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

    workers = [Worker(i, max(2, (os.cpu_count() or 4) // args.jobs), args.asan)
               for i in (["list"] if args.list or args.check_reasons else range(args.jobs))]
    with ThreadPoolExecutor(len(workers)) as pool:
        list(pool.map(lambda w: w.prepare(not (args.list or args.check_reasons)), workers))
    prepared = time.monotonic()
    sources = workers[0].sources()
    texts = {name: (workers[0].tree / name).read_text() for name in sources}
    every, per_line = [], collections.defaultdict(dict)
    for name in sources:
        lines, found = mutation_sites.sites(texts[name], pathlib.Path(name).name)
        for mutant in found:
            after = mutation_sites.after_line(texts[name], mutant)
            per_line[(name, mutant.line)].setdefault(after, []).append(mutant)
            every.append((name, mutant, after))
    counts = collections.Counter(name for name, _, _ in every)
    if args.list:
        for name in sources:
            print(f"{counts[name]:5} {name}")
        operators = collections.Counter(m.operator for _, m, _ in every)
        for operator, count in sorted(operators.items()):
            print(f"{count:5} {operator}")
        print(f"{len(every):5} mutants in {len(sources)} files")
        return 0

    scope = set(sources)
    if args.files is not None:
        missing = [f for f in args.files if not any(same_file(f, name) for name in sources)]
        if missing:
            sys.exit("mutate: not a mutated source: " + ", ".join(missing))
        scope = {name for name in sources if any(same_file(f, name) for f in args.files)}
    lines_in_scope = None
    if args.since:
        lines_in_scope = changed_lines(args.since, sources)
        scope &= set(lines_in_scope)
    chosen = [m for m in every if m[0] in scope and
              (lines_in_scope is None or m[1].line in lines_in_scope[m[0]]) and
              (args.operators is None or m[1].operator in args.operators)]

    # Each reason names one line: resolve them all in the files in scope.
    problems = []
    file_lines = {name: texts[name].split("\n") for name in sources}
    by_key = {}
    for entry in entries:
        files = [name for name in sources if same_file(entry["file"], name)]
        if not files:
            if args.files is None and not args.since:
                problems.append((entry, "no mutated source of this name"))
            continue
        if len(files) > 1:
            problems.append((entry, "names " + ", ".join(files)))
            continue
        name = files[0]
        if name not in scope:
            continue
        found = resolve(entry, file_lines[name])
        if not found:
            problems.append((entry, "the line is no longer in the file"))
            continue
        if len(found) > 1:
            problems.append((entry, f"matches {len(found)} lines ("
                             + ", ".join(str(n + 1) for n in found)
                             + "): give its neighbours (< and >) or @ N"))
            continue
        entry["index"] = n = found[0]
        afters = per_line.get((name, n), {})
        for after in entry["afters"]:
            if after == "*" and not afters or after != "*" and after not in afters:
                problems.append((entry, f"no mutant makes the line {after}"))
        for after in entry["afters"]:
            for candidate in (afters if after == "*" else [after]):
                if (name, n, candidate) in by_key:
                    problems.append((entry, f"a second reason for {candidate}"))
                by_key[(name, n, candidate)] = entry
    if args.check_reasons:
        for entry, why in sorted(problems, key=lambda p: p[0]["line"]):
            print(f"{REASONS.name}:{entry['line']}: {entry['file']}: {entry['before']}: {why}")
        return 1 if problems else 0
    if args.asan:
        chosen = [m for m in chosen if (m[0], m[1].line, m[2]) in by_key and
                  kind_of(by_key[(m[0], m[1].line, m[2])]["reason"]) == "asan"]
    if args.reasoned:
        chosen = [m for m in chosen if (m[0], m[1].line, m[2]) in by_key]
    chosen = spread(chosen, args.most)

    # Each worker takes runs of mutants of one file, so that a file is rebuilt
    # once when the worker moves on; long files are cut so that all share.
    by_file = collections.defaultdict(list)
    for m in chosen:
        by_file[m[0]].append(m)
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
            for name, mutant, after in batch:
                outcome = worker.try_mutant(
                    name, texts[name], mutant,
                    not args.asan and (name, mutant.line, after) in by_key)
                with guard:
                    results.append((name, mutant, after, outcome))
                    if len(results) % 50 == 0:
                        print(f"{len(results)} of {len(chosen)} mutants tried", flush=True)
                    if outcome == 0:
                        print(f"SURVIVED {name}:{mutant.line + 1} ({mutant.operator}): "
                              f"{file_lines[name][mutant.line].strip()}  ->  {after}", flush=True)

    with ThreadPoolExecutor(len(workers)) as pool:
        list(pool.map(work, workers))
    finished = time.monotonic()

    results.sort(key=lambda r: (r[0], r[1].line, r[1].start, r[2]))
    counted = [r for r in results if r[3] not in ("build", "same")]
    explained, unexplained = [], []
    by_operator = collections.defaultdict(collections.Counter)
    by_source = collections.defaultdict(collections.Counter)
    wipes = collections.Counter()
    for name, mutant, after, outcome in counted:
        entry = by_key.get((name, mutant.line, after))
        if outcome != 0:
            kind = "killed"
            if entry and not args.asan:
                problems.append((entry, f"its mutant ({after}) is killed now"))
        elif entry and not args.asan:
            entry["used"] = True
            kind = kind_of(entry["reason"])
            if kind == "other":
                kind = "survived"
            explained.append((name, mutant, after, entry["reason"]))
        else:
            kind = "survived"
            unexplained.append((name, mutant, after))
        for table in (by_operator[mutant.operator], by_source[name]):
            table["mutants"] += 1
            table[kind] += 1
        if mutant.operator == "wipe-delete":
            wipes[kind] += 1
    for name, mutant, after, outcome in results:
        entry = by_key.get((name, mutant.line, after))
        if entry and outcome in ("build", "same") and not args.asan:
            problems.append((entry, "its mutant does not build or changes no code"))
    problems = list({(e["line"], why): (e, why) for e, why in problems}.values())

    total = collections.Counter()
    for c in by_source.values():
        total.update(c)
    minutes = (finished - prepared) / 60
    per_mutant = (finished - prepared) * len(workers) / max(len(results), 1)
    score_base = total["mutants"] - total["equivalent"]
    score = 100.0 * (total["killed"] + total["asan"]) / max(score_base, 1)
    out = [
        f"{len(scope)} of {len(sources)} files, {len(chosen)} mutants tried; "
        f"{sum(1 for r in results if r[3] == 'build')} did not build, "
        f"{sum(1 for r in results if r[3] == 'same')} changed no code",
        f"{total['killed']} of {total['mutants']} killed, {total['asan']} more by ASan, "
        f"{total['equivalent']} equivalent: {score:.1f} % of the non-equivalent mutants killed; "
        f"{len(unexplained)} survivors without a reason",
        f"wipe deletions: {sum(wipes.values())}, {wipes['killed']} killed, "
        f"{wipes['equivalent']} equivalent, {wipes['survived']} survived",
        f"{minutes:.1f} minutes with {len(workers)} workers, {per_mutant:.1f} s a mutant per "
        f"worker",
    ]
    if len(results) < len(every):
        out.append(f"every mutant of every file ({len(every)}) would take about "
                   f"{len(every) * per_mutant / len(workers) / 60:.0f} minutes")
    out.append("")
    if unexplained:
        if args.asan:
            out.append(f"SURVIVED UNDER ASAN ({len(unexplained)}): their reason does not hold")
        else:
            out.append(f"SURVIVORS WITHOUT A REASON ({len(unexplained)}): add one to "
                       f"{REASONS.relative_to(SOURCE_ROOT)} or a test that kills them")
        for name, mutant, after in unexplained:
            lines = file_lines[name]
            out += [f"  {name}:{mutant.line + 1} ({mutant.operator})",
                    f"    - {lines[mutant.line].strip()}", f"    + {after}"]
        out.append("")
    if problems:
        out.append(f"REASONS THAT DO NOT MATCH ({len(problems)})")
        for entry, why in sorted(problems, key=lambda p: p[0]["line"]):
            out.append(f"  {REASONS.name}:{entry['line']} {entry['file']}: {entry['before']}"
                       f"  ({why})")
        out.append("")
    out += figures_table("Operator", by_operator) + [""]
    out += figures_table("File", by_source) + [""]
    out.append(f"Survivors with their reason ({len(explained)})")
    for name, mutant, after, reason in explained:
        out += [f"  {name}:{mutant.line + 1} ({mutant.operator})",
                f"    - {file_lines[name][mutant.line].strip()}", f"    + {after}",
                f"    {reason}"]
    text = "\n".join(out) + "\n"
    print(text, end="")
    if args.report:
        pathlib.Path(args.report).parent.mkdir(parents=True, exist_ok=True)
        pathlib.Path(args.report).write_text(text)
    return 1 if unexplained or problems else 0


if __name__ == "__main__":
    sys.exit(main())
