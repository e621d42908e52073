#!/usr/bin/env python3
"""Turns the raw output of tools/bench.sh into one table of figures, ratios
and targets, with the start-up by both completion rules, the peers, and the
parts of the read and the save timed alone beneath it."""
import argparse
import json
import os
import platform
import statistics
import time


def read_lines(path, kind):
    """{name: [numbers]} of the lines that start with kind."""
    found = {}
    with open(path) as lines:
        for line in lines:
            fields = line.split()
            if len(fields) >= 3 and fields[0] == kind:
                found[fields[1]] = [float(f) for f in fields[2:]]
    return found


def step_medians(path):
    """{step: median} over the runs of one program, its first run left out
    (it meets cold caches), in the order of the steps."""
    runs = {}
    with open(path) as lines:
        for line in lines:
            fields = line.split()
            if len(fields) == 3 and fields[0] == "STEP":
                runs.setdefault(fields[1], []).append(float(fields[2]))
    return {name: statistics.median(times[1:] or times) for name, times in runs.items()}


def summary(values):
    """(median, p95, max) the way the Windows benchmarks take them."""
    ordered = sorted(values)
    n = len(ordered)
    return (statistics.median(ordered), ordered[min(n - 1, n * 95 // 100)], ordered[-1])


def screen_changes(path):
    """The times of the screen's changes that x_settle logged, in order."""
    times = []
    with open(path) as lines:
        for line in lines:
            fields = line.split()
            if len(fields) == 6 and fields[0] == "CHANGE":
                times.append(float(fields[1]))
    return sorted(times)


def start_runs(path, changes):
    """{program: [run]} for each timed start: the in-process moment, the
    outside one (the last change of the screen while the program ran), the
    first change and the largest gap between two changes, in ms from
    CreateProcess; starts that never settled are counted apart."""
    runs, unsettled = {}, {}
    with open(path) as lines:
        for line in lines:
            fields = line.split()
            if len(fields) < 5 or fields[0] != "RUN":
                continue
            name = fields[1]
            created, painted, closed = (float(f) for f in fields[2:5])
            if fields[5:] == ["unsettled"]:
                unsettled[name] = unsettled.get(name, 0) + 1
                continue
            seen = [t for t in changes if created <= t <= closed]
            gaps = [b - a for a, b in zip(seen, seen[1:])]
            runs.setdefault(name, []).append({
                "inside": painted - created,
                "outside": (seen[-1] - created) if seen else None,
                "first": (seen[0] - created) if seen else None,
                "gap": max(gaps, default=0.0),
            })
    return runs, unsettled


def peer_runs(path):
    """The runs of a native peer under x_settle, its untimed first run left
    out: [run] with the same keys as start_runs (no in-process moment)."""
    runs, unsettled = [], 0
    with open(path) as lines:
        for line in lines:
            fields = line.split()
            if len(fields) < 7 or fields[0] != "RUN" or fields[1] == "0":
                continue
            if fields[7:] == ["unsettled"]:
                unsettled += 1
                continue
            first, last, gap = (float(f) for f in fields[2:5])
            runs.append({"inside": None, "outside": last or None, "first": first or None,
                         "gap": gap})
    return runs, unsettled


def cipher_medians(path):
    with open(path) as data:
        report = json.load(data)
    medians = {}
    for row in report["benchmarks"]:
        if row.get("aggregate_name") == "median":
            scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[row.get("time_unit", "ns")]
            medians[row["run_name"]] = row["real_time"] * scale  # nanoseconds
    return medians


def paired_ratio(values, references):
    """The median of the ratios of runs taken in the same round, and its
    distribution-free 95% interval (order statistics of the sorted ratios):
    a slow drift of the machine's speed falls out of each pair."""
    ratios = sorted(a / b for a, b in zip(values, references) if a is not None and b)
    n = len(ratios)
    if n < 6:
        return None
    half = 0.98 * n ** 0.5  # 1.96 standard deviations of a binomial count around n / 2
    low = max(0, int(n / 2 - half))
    high = min(n - 1, int(n / 2 + half + 0.999))
    return statistics.median(ratios), ratios[low], ratios[high]


def cpu_name():
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown CPU"


def verdict(ratio, limit):
    return "met" if ratio <= limit else "NOT met"


def spread(values, unit="ms", digits=1):
    """ "median / p95 / max" of values, or a dash when there are none."""
    values = [v for v in values if v is not None]
    if not values:
        return "-"
    median, p95, worst = summary(values)
    return f"{median:.{digits}f} / {p95:.{digits}f} / {worst:.{digits}f} {unit}"


STEP_LABELS = {
    "memory_block": "fresh 1 MB secret block (page faults, zeroing, wipe)",
    "work_area": "kept 1 MB work area, filled and wiped",
    "memory_block_plain": "fresh 1 MB block never touched",
    "wipe": "wiping 1 MB that is resident",
    "cipher": "deciphering 1 MB",
    "copy": "copying 1 MB",
    "encode": "a save's records encoded for a classic file",
    "checksum": "the checksum of a classic file (the change check's)",
    "base_keep": "the merge base kept, masked (a save's last step)",
    "file_checks": "one existence and read-only check (FindFirstFileA)",
    "attributes": "the document's attributes (GetFileAttributesA)",
    "attributes_ex": "the document's size and times (GetFileAttributesExA)",
    "wait_cursor": "wait cursor shown and put back",
    "title": "window title changed twice (away and back)",
    "same_title": "window title refreshed with the text it has",
    "top_most_again": "not-topmost state applied again (SetWindowPos)",
    "refill": "the program's list refill with the fields cleared",
    "floor_fill": "the floor's list fill",
    "clear_fields": "four empty fields set empty again",
    "temporary_name": "unique temporary name made and removed (GetTempFileNameA)",
    "exclusive_open": "document opened without sharing and closed",
    "replace_file": "small file written, then ReplaceFileA over a 1 MB file",
    "move_file": "small file written, then MoveFileExA over a 1 MB file",
    "end_of_file": "open, end of file set, close",
}

SAFETY_LABELS = {
    "in_place": "plain in-place write (open, write, end of file, close)",
    "+backup": "+ backup copied first (CopyFileA)",
    "+temporary_file": "+ written to a new temporary file (GetTempFileNameA)",
    "+flush": "+ flushed (FlushFileBuffers)",
    "+read_back": "+ read back and compared",
    "+replace": "+ moved over the document (MoveFileExA, write-through)",
    "safe_floor": "the safe floor (read once for the check, backup, temporary, flush, read-back, MoveFileExA)",
    "program": "the program's save (WriteDocument)",
}

START_LABELS = [
    ("CofferlyAppClass", "cofferly.exe (splash box, main window)"),
    ("YardstickAppClass", "feature-equivalent yardstick"),
    ("MinimalWindowClass", "minimal toolbar-and-combo program"),
    ("PlainWindowClass", "plain window, first paint"),
    ("ExitAtOnce", "Wine process start (exits at once)"),
]

PEER_LABELS = [
    ("keepassxc", "keepassxc 2.7, native, welcome window"),
    ("passwordsafe", "passwordsafe (pwsafe), native, first window"),
]


def median_of(runs, key):
    values = [run[key] for run in runs if run[key] is not None]
    return statistics.median(values) if values else float("nan")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--raw", required=True)
    parser.add_argument("--runs", type=int, required=True)
    parser.add_argument("--peer-runs", type=int, required=True)
    parser.add_argument("--document-runs", type=int, required=True)
    parser.add_argument("--settle", type=float, required=True)
    parser.add_argument("--load", nargs=2, required=True)
    parser.add_argument("--wine", default="")
    args = parser.parse_args()
    raw = args.raw

    start = read_lines(os.path.join(raw, "startup.txt"), "RESULT")
    changes = screen_changes(os.path.join(raw, "screen.log"))
    starts, unsettled = start_runs(os.path.join(raw, "startup.txt"), changes)
    peers = {}
    for name, _ in PEER_LABELS:
        path = os.path.join(raw, f"peer-{name}.txt")
        if os.path.exists(path):
            peers[name] = peer_runs(path)
    document = read_lines(os.path.join(raw, "document.txt"), "RESULT")
    steps = read_lines(os.path.join(raw, "document.txt"), "STEP")
    save_extras = read_lines(os.path.join(raw, "document.txt"), "SAVE")
    safety = read_lines(os.path.join(raw, "document.txt"), "SAFETY")
    printing = read_lines(os.path.join(raw, "print.txt"), "RESULT")
    cipher = cipher_medians(os.path.join(raw, "cipher.json"))

    program_runs = starts["CofferlyAppClass"]
    yardstick_runs = starts["YardstickAppClass"]
    minimal_runs = starts["MinimalWindowClass"]
    ws = start["peak_ws_CofferlyAppClass"][0]
    ws_minimal = start["peak_ws_MinimalWindowClass"][0]
    ws_yardstick = start["peak_ws_YardstickAppClass"][0]
    memcpy = cipher["BM_Memcpy1MiB"]
    decipher = cipher["BM_Decipher1MiB"]
    encipher_copy = cipher["BM_EncipherCopy1MiB"]
    derive = cipher["BM_DeriveProtectedKeyDefaults/real_time"]
    open_protected = cipher["BM_OpenProtected1024"]
    seal_protected = cipher["BM_SealProtected1024"]

    def timed(name, figures, reference, reference_figures, limit, judge_p95=False):
        """A row of a time against a reference: the medians, their ratio
        and, where judged, the ratio of the 95th percentiles too."""
        median, p95, worst = figures
        ratio = median / reference_figures[0]
        row = [(name, f"{median:.2f}", f"{p95:.2f}", f"{worst:.2f}",
                f"{reference_figures[0]:.2f} {reference}", ratio, limit)]
        if judge_p95:
            row.append(("  95th percentiles", f"{p95:.2f}", "", "",
                        f"{reference_figures[1]:.2f} {reference}", p95 / reference_figures[1], limit))
        return row

    def start_figures(runs, key):
        values = [run[key] for run in runs if run[key] is not None]
        return summary(values)

    def paired(name, key):
        """A row of the runs' ratios round by round, beside the ratio of medians."""
        found = paired_ratio([run[key] for run in program_runs],
                             [run[key] for run in yardstick_runs])
        if not found:
            return []
        median, low, high = found
        if high < 1.00:
            reading = "faster than the yardstick"
        elif low > 1.00:
            reading = "slower than the yardstick"
        else:
            reading = "no difference the runs can tell"
        return [(name, "", "", "", f"95%: {low:.3f} to {high:.3f}", median, None, reading)]

    rows = []
    rows += timed("Start-up, outside rule (ms)", start_figures(program_runs, "outside"),
                  "yardstick", start_figures(yardstick_runs, "outside"), 1.00)
    rows += paired("  the same round by round (median ratio)", "outside")
    rows += timed("Start-up, in-process rule (ms)", start_figures(program_runs, "inside"),
                  "yardstick", start_figures(yardstick_runs, "inside"), 1.00)
    rows += paired("  the same round by round (median ratio)", "inside")
    rows += timed("  outside, against the minimal program", start_figures(program_runs, "outside"),
                  "minimal", start_figures(minimal_runs, "outside"), None)
    rows += timed("  first change on the screen (splash)", start_figures(program_runs, "first"),
                  "yardstick's", start_figures(yardstick_runs, "first"), None)
    rows += timed("Save of 1024 accounts (ms)", tuple(document["save"]), "safe floor",
                  tuple(document["save_floor"]), 1.15)
    if "save_in_place" in document:
        rows += timed("  against the plain in-place write", tuple(document["save"]), "in place",
                      tuple(document["save_in_place"]), None)
        rows += timed("  the safe floor against the in-place", tuple(document["save_floor"]),
                      "in place", tuple(document["save_in_place"]), None)
    rows += timed("Read of 1024 accounts, list refill (ms)", tuple(document["read"]), "floor",
                  tuple(document["read_floor"]), 1.00, judge_p95=True)
    if "save_protected" in document:
        rows += timed("Save, 1024 protected, kept key (ms)", tuple(document["save_protected"]),
                      "safe floor", tuple(document["save_floor_protected"]), 1.15)
        # The read's own key derivation (smallest parameters) is taken off.
        apart = document["read_protected"][0] - document["derive_protected"][0]
        rows.append(("Read, 1024 protected, key apart (ms)", f"{apart:.2f}", "", "",
                     f"{document['read'][0]:.2f} classic", apart / document["read"][0], None))
    if "print" in printing:
        rows += timed("Print of 1024 accounts (ms)", tuple(printing["print"]), "minimal",
                      tuple(printing["print_minimal"]), 1.20, judge_p95=True)
        rows += timed("  against a TextOutA per column", tuple(printing["print"]), "minimal",
                      tuple(printing["print_minimal4"]), None)
    rows.append(("Peak working set after start-up (MB)", f"{ws:.1f}", "", "",
                 f"{ws_minimal:.1f} minimal", ws / ws_minimal, 1.10))
    rows.append(("  the yardstick's", f"{ws_yardstick:.1f}", "", "", f"{ws_minimal:.1f} minimal",
                 ws_yardstick / ws_minimal, None))
    rows.append(("Decipher 1 MiB, native (us)", f"{decipher / 1000:.1f}", "", "",
                 f"{memcpy / 1000:.1f} memcpy", decipher / memcpy, 1.10))
    rows.append(("  enciphering into the write image", f"{encipher_copy / 1000:.1f}", "", "",
                 f"{memcpy / 1000:.1f} memcpy", encipher_copy / memcpy, None))
    rows.append(("Protected key, default parameters, native (ms)", f"{derive / 1e6:.0f}", "", "",
                 "500 budget", derive / 500e6, 1.00))
    rows.append(("  open of 1024 protected accounts, key kept (us)", f"{open_protected / 1000:.1f}",
                 "", "", f"{memcpy / 1000:.1f} memcpy", open_protected / memcpy, None))
    rows.append(("  save of 1024 protected accounts, key kept (us)", f"{seal_protected / 1000:.1f}",
                 "", "", f"{memcpy / 1000:.1f} memcpy", seal_protected / memcpy, None))

    out = []
    out.append("Cofferly benchmarks, " + time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()))
    out.append(f"Machine: {cpu_name()} x {os.cpu_count()}, load average "
               f"{' '.join(args.load[0].split())} before, {' '.join(args.load[1].split())} after"
               "")
    out.append(f"{args.wine}, headless (Xvfb, virtual desktop); interleaved runs: "
               f"{args.runs} start-ups of each program, {args.peer_runs} of each peer, "
               f"{args.document_runs} reads and saves of each side; settle time {args.settle:.0f} ms")
    out.append("Ratios of medians are the targets; where marked, the 95th percentiles are "
               "judged too.")
    out.append("")
    out.append(f"{'Measure':<41} {'median':>8} {'p95':>8} {'max':>8}  {'reference (median)':<22} "
               f"{'ratio':>6}  {'target':<8} result")
    for name, median, p95, worst, reference, ratio, limit, *reading in rows:
        target = f"<= {limit:.2f}" if limit is not None else ""
        result = verdict(ratio, limit) if limit is not None else " ".join(reading)
        out.append(f"{name:<41} {median:>8} {p95:>8} {worst:>8}  {reference:<22} {ratio:>6.3f}  "
                   f"{target:<8} {result}".rstrip())
    out.append("")
    for key in ("sort_account", "sort_login", "sort_password"):
        if key not in document:
            continue
        median, p95, worst = document[key]
        met = "met" if median <= 10 and p95 <= 10 else "NOT met"
        out.append(f"Sort of 1024 accounts by {key[5:]:<8} with the list rebuilt: median "
                   f"{median:.2f} ms, p95 {p95:.2f} ms, max {worst:.2f} ms "
                   f"(target: median and p95 at most 10 ms: {met})")

    out.append("")
    out.append("Start-up, ms from CreateProcess (the peers from their fork), "
               "median / p95 / max:")
    out.append(f"  {'program':<44} {'in-process rule':<24} {'outside rule':<24} "
               f"{'first change':<24} gap")
    largest_gap = 0.0
    for key, label in START_LABELS:
        runs = starts.get(key, [])
        if not runs:
            continue
        gap = max((run["gap"] for run in runs), default=0.0)
        largest_gap = max(largest_gap, gap)
        note = f" ({unsettled[key]} unsettled left out)" if unsettled.get(key) else ""
        outside = spread([run["outside"] for run in runs]) if key != "ExitAtOnce" else "no window"
        out.append(f"  {label:<44} {spread([run['inside'] for run in runs]):<24} {outside:<24} "
                   f"{spread([run['first'] for run in runs]):<24} {gap:.0f}{note}")
    for key, label in PEER_LABELS:
        if key not in peers:
            out.append(f"  {label:<44} not installed")
            continue
        runs, left_out = peers[key]
        gap = max((run["gap"] for run in runs), default=0.0)
        largest_gap = max(largest_gap, gap)
        note = f" ({left_out} unsettled left out)" if left_out else ""
        out.append(f"  {label:<44} {'-':<24} {spread([run['outside'] for run in runs]):<24} "
                   f"{spread([run['first'] for run in runs]):<24} {gap:.0f}{note}")
    lead = [run["outside"] - run["inside"] for run in program_runs if run["outside"] is not None]
    if lead:
        out.append(f"  The program's last change against its in-process moment: median "
                   f"{statistics.median(lead):+.1f} ms, from {min(lead):+.1f} to "
                   f"{max(lead):+.1f} ms.")
    out.append(f"  Largest gap between two changes within a start: {largest_gap:.0f} ms, "
               f"against the settle time of {args.settle:.0f} ms.")
    process = median_of(starts.get("ExitAtOnce", []), "inside")
    plain = median_of(starts.get("PlainWindowClass", []), "outside")
    program = median_of(program_runs, "outside")
    out.append(f"  Of the program's {program:.0f} ms, Wine's process start is {process:.0f} ms "
               f"({100 * process / program:.0f}%) and a plain window's first paint "
               f"{plain:.0f} ms ({100 * plain / program:.0f}%).")

    out.append("")
    out.append("The save's safety, one step at a time over the plain in-place write, each "
               "run beside the program's save (median, p95, max):")
    previous = None
    for name, (median, p95, worst) in safety.items():
        step = f"{median - previous:+7.3f} ms" if previous is not None and name.startswith("+") else ""
        out.append(f"  {SAFETY_LABELS.get(name, name):<62} {median:7.3f} ms {p95:7.3f} ms "
                   f"{worst:7.3f} ms  {step}".rstrip())
        if name.startswith("+") or name == "in_place":
            previous = median

    out.append("")
    out.append("Parts of the read and the save, each timed alone (median, 95th percentile):")
    for name, (median, p95) in steps.items():
        out.append(f"  {STEP_LABELS.get(name, name):<62} {median:7.3f} ms  {p95:7.3f} ms")
    program_steps = step_medians(os.path.join(raw, "steps-program.txt"))
    yardstick_steps = step_medians(os.path.join(raw, "steps-yardstick.txt"))
    out.append("")
    out.append("Start-up in its steps, timed inside the process (medians; the first step "
               "from the process's creation):")
    out.append(f"  {'step':<24} {'program':>9} {'yardstick':>10} {'difference':>11}")
    total_program = total_yardstick = 0.0
    for name, median in program_steps.items():
        other = yardstick_steps.get(name, 0.0)
        total_program += median
        total_yardstick += other
        out.append(f"  {name:<24} {median:6.2f} ms {other:7.2f} ms {median - other:+8.2f} ms")
    out.append(f"  {'sum':<24} {total_program:6.2f} ms {total_yardstick:7.2f} ms "
               f"{total_program - total_yardstick:+8.2f} ms")
    out.append("")
    out.append("The safe floor with the program's own steps added one at a time, each run "
               "beside the program's save (median, 95th percentile):")
    for name, (median, p95) in save_extras.items():
        out.append(f"  {name:<62} {median:7.3f} ms  {p95:7.3f} ms")
    print("\n".join(out))


if __name__ == "__main__":
    main()
