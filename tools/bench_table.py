#!/usr/bin/env python3
"""Turns the raw output of tools/bench.sh into one table of figures, ratios
and targets, with the parts of the read and the save that the floors leave
out timed alone beneath it."""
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


def cipher_medians(path):
    with open(path) as data:
        report = json.load(data)
    medians = {}
    for row in report["benchmarks"]:
        if row.get("aggregate_name") == "median":
            scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[row.get("time_unit", "ns")]
            medians[row["run_name"]] = row["real_time"] * scale  # nanoseconds
    return medians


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--raw", required=True)
    parser.add_argument("--runs", type=int, required=True)
    parser.add_argument("--document-runs", type=int, required=True)
    parser.add_argument("--load", nargs=2, required=True)
    parser.add_argument("--wine", default="")
    args = parser.parse_args()

    start = read_lines(os.path.join(args.raw, "startup.txt"), "RESULT")
    document = read_lines(os.path.join(args.raw, "document.txt"), "RESULT")
    steps = read_lines(os.path.join(args.raw, "document.txt"), "STEP")
    save_extras = read_lines(os.path.join(args.raw, "document.txt"), "SAVE")
    cipher = cipher_medians(os.path.join(args.raw, "cipher.json"))

    program = start["start_CofferlyAppClass"][0]
    minimal = start["start_MinimalWindowClass"][0]
    yardstick = start["start_YardstickAppClass"][0]
    splash = start["first_paint_CofferlyAppClass"][0]
    yard_splash = start["first_paint_YardstickAppClass"][0]
    ws = start["peak_ws_CofferlyAppClass"][0]
    ws_minimal = start["peak_ws_MinimalWindowClass"][0]
    ws_yardstick = start["peak_ws_YardstickAppClass"][0]
    read, read_p95 = document["read"][0], document["read"][1]
    floor_read, floor_read_p95 = document["read_floor"][0], document["read_floor"][1]
    save, save_p95 = document["save"][0], document["save"][1]
    floor_save, floor_save_p95 = document["save_floor"][0], document["save_floor"][1]
    memcpy = cipher["BM_Memcpy1MiB"]
    decipher = cipher["BM_Decipher1MiB"]
    encipher_copy = cipher["BM_EncipherCopy1MiB"]
    derive = cipher["BM_DeriveProtectedKeyDefaults/real_time"]
    open_protected = cipher["BM_OpenProtected1024"]
    seal_protected = cipher["BM_SealProtected1024"]

    rows = [
        ("Start-up to painted, idle main window", f"{program:.1f} ms",
         f"{yardstick:.1f} ms yardstick", program / yardstick, 1.00),
        ("  the same against the minimal program", f"{program:.1f} ms",
         f"{minimal:.1f} ms minimal", program / minimal, None),
        ("  first paint (the splash box)", f"{splash:.1f} ms",
         f"{yard_splash:.1f} ms yardstick's", splash / yard_splash, None),
        ("Save of 1024 accounts", f"{save:.2f} ms", f"{floor_save:.2f} ms floor",
         save / floor_save, 1.15),
        ("  95th percentile", f"{save_p95:.2f} ms", f"{floor_save_p95:.2f} ms floor",
         save_p95 / floor_save_p95, None),
        ("Read of 1024 accounts with list refill", f"{read:.2f} ms",
         f"{floor_read:.2f} ms floor", read / floor_read, 1.00),
        ("  95th percentile", f"{read_p95:.2f} ms", f"{floor_read_p95:.2f} ms floor",
         read_p95 / floor_read_p95, None),
        ("Peak working set after start-up", f"{ws:.1f} MB", f"{ws_minimal:.1f} MB minimal",
         ws / ws_minimal, 1.10),
        ("  the yardstick's", f"{ws_yardstick:.1f} MB", f"{ws_minimal:.1f} MB minimal",
         ws_yardstick / ws_minimal, None),
        ("Decipher 1 MiB (native)", f"{decipher / 1000:.1f} us",
         f"{memcpy / 1000:.1f} us memcpy", decipher / memcpy, 1.10),
        ("  enciphering into the write image", f"{encipher_copy / 1000:.1f} us",
         f"{memcpy / 1000:.1f} us memcpy", encipher_copy / memcpy, None),
        ("Protected key, default parameters (native)", f"{derive / 1e6:.0f} ms",
         "500 ms budget", derive / 500e6, 1.00),
        ("  open of 1024 protected accounts, key kept", f"{open_protected / 1000:.1f} us",
         f"{memcpy / 1000:.1f} us memcpy", open_protected / memcpy, None),
        ("  save of 1024 protected accounts, key kept", f"{seal_protected / 1000:.1f} us",
         f"{memcpy / 1000:.1f} us memcpy", seal_protected / memcpy, None),
    ]

    out = []
    out.append("Cofferly benchmarks, " + time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()))
    out.append(f"Machine: {cpu_name()} x {os.cpu_count()}, load average "
               f"{' '.join(args.load[0].split())} before, {' '.join(args.load[1].split())} after"
               " (other builds running beside it)")
    out.append(f"{args.wine}, headless (Xvfb, virtual desktop); medians of interleaved runs: "
               f"{args.runs} start-ups of each program, {args.document_runs} reads and saves "
               "of each side")
    out.append("")
    out.append(f"{'Measure':<40} {'Program':>10}  {'Reference':<24} {'Ratio':>6}  "
               f"{'Target':<8} Result")
    for name, figure, reference, ratio, limit in rows:
        target = f"<= {limit:.2f}" if limit is not None else ""
        result = verdict(ratio, limit) if limit is not None else ""
        out.append(f"{name:<40} {figure:>10}  {reference:<24} {ratio:>6.2f}  {target:<8} "
                   f"{result}".rstrip())
    out.append("")
    sorts = [(key, document[key]) for key in ("sort_account", "sort_login", "sort_password")
             if key in document]
    for key, (median, p95, worst) in sorts:
        out.append(f"Sort of 1024 accounts by {key[5:]:<8} with the list rebuilt: median "
                   f"{median:.2f} ms, p95 {p95:.2f} ms, max {worst:.2f} ms "
                   f"(target at most 10 ms: {'met' if median <= 10 else 'NOT met'})")
    out.append("")
    out.append("Parts of the read and the save, each timed alone (median, 95th percentile):")
    labels = {
        "memory_block": "fresh 1 MB secret block (page faults, zeroing, wipe)",
        "work_area": "kept 1 MB work area, filled and wiped",
        "memory_block_plain": "fresh 1 MB block never touched",
        "wipe": "wiping 1 MB that is resident",
        "cipher": "deciphering 1 MB",
        "copy": "copying 1 MB",
        "file_checks": "one existence and read-only check (FindFirstFileA)",
        "attributes": "the document's attributes (GetFileAttributesA)",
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
    for name, (median, p95) in steps.items():
        out.append(f"  {labels.get(name, name):<62} {median:7.3f} ms  {p95:7.3f} ms")
    program_steps = step_medians(os.path.join(args.raw, "steps-program.txt"))
    yardstick_steps = step_medians(os.path.join(args.raw, "steps-yardstick.txt"))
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
    out.append("The save's floor with the program's own steps added one at a time, each run "
               "beside the program's save (median, 95th percentile):")
    for name, (median, p95) in save_extras.items():
        out.append(f"  {name:<62} {median:7.3f} ms  {p95:7.3f} ms")
    print("\n".join(out))


if __name__ == "__main__":
    main()
