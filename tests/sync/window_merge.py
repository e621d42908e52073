#!/usr/bin/env python3
"""The window with an unsaved change while another device's change of its
document arrives through two real Syncthing instances on this machine: the
save asks, Merge keeps every account of both sides, and the other device
receives the merged document.

    window_merge.py WINDOW_HALF_EXE NATIVE_COFFERLY_CLI SYNC_PAIR_PY BUILD_DIR

The window's half (window_merge_test.cpp) runs the program under Wine in
BUILD_DIR's session on side a's folder; side b is the other device, changed
with the native companion. Both instances are stopped by their process ids
however the test ends, and it gives up on its own before ctest's timeout.
Exits 77 (skipped) without the native companion or the Wine session.
"""
import os
import pathlib
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "native" / "cli"))
from sync_conflict_merge import (  # noqa: E402
    PASSWORD, TimedOut, check_local_only, cli, poll, print_logs)

DEADLINE_S = 100
WINE_RUN = pathlib.Path(__file__).resolve().parents[2] / "tools" / "wine-run.sh"
STARTED = time.monotonic()


def step(what):
    """What the run has come to and when, for the log of a slow or failed run."""
    print(f"{time.monotonic() - STARTED:5.1f} s: {what}", flush=True)


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def run(window_half, program, pair, root, outcome):
    sync = lambda *args: subprocess.run(
        [sys.executable, pair, args[0], str(root), *args[1:]], check=True, timeout=120
    )
    sync("start")
    step("both instances connected")
    for side in ("a", "b"):
        check_local_only(root / side / "home")
    a, b = root / "a" / "folder", root / "b" / "folder"
    doc_a, doc_b = a / "Passwords.cfy", b / "Passwords.cfy"
    signals = root / "signals"
    signals.mkdir()

    cli(program, "new", str(doc_a))
    cli(program, "add", str(doc_a), "Bank", "-u", "jdoe", lines=(PASSWORD, "one"))
    poll(lambda: doc_b.exists() and doc_b.read_bytes() == doc_a.read_bytes(), "the document on b")
    step("the document on both sides")

    # Its own process group, so that a run given up ends the program it started.
    window = subprocess.Popen(
        ["bash", str(WINE_RUN), str(window_half), "--gtest_color=no"],
        env=dict(
            os.environ,
            COFFERLY_SYNC_DOCUMENT=windows_path(doc_a),
            COFFERLY_SYNC_SIGNALS=windows_path(signals) + "\\",
            COFFERLY_WINE_TIMEOUT=str(DEADLINE_S),
        ),
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        text=True,
        start_new_session=True,
    )
    outcome["window"] = window
    poll(
        lambda: (signals / "changed").exists() or window.poll() is not None,
        "the window's unsaved change",
    )
    assert window.poll() is None, "the window's half ended before its change"
    step("an unsaved change in the window")

    # The other device changes its copy meanwhile, and Syncthing delivers it.
    cli(program, "add", str(doc_b), "Desktop", lines=(PASSWORD, "from b"))
    cli(program, "edit", str(doc_b), "Bank", "-u", "bob")
    poll(lambda: doc_a.read_bytes() == doc_b.read_bytes(), "b's change on a")
    (signals / "delivered").touch()
    step("the other device's change delivered")

    output, _ = window.communicate(timeout=DEADLINE_S)
    outcome["output"] = output
    assert window.returncode == 0, "the window's half failed"
    assert "[  PASSED  ] 1 test" in output and "SKIPPED" not in output, "the window's half"
    step("saved and merged in the window")

    expected = ["Bank", "Desktop", "Laptop"]
    assert sorted(cli(program, "list", str(doc_a)).splitlines()) == expected
    login = cli(program, "show", str(doc_a), "Bank", "-a", "LoginName").strip()
    assert login == "bob", f"Bank's login on a: {login}"
    # The other device receives the merged document, and no conflict came of it.
    poll(lambda: doc_b.read_bytes() == doc_a.read_bytes(), "the merged document on b")
    assert sorted(cli(program, "list", str(doc_b)).splitlines()) == expected
    for folder in (a, b):
        copies = [p.name for p in folder.iterdir() if ".sync-conflict-" in p.name]
        assert not copies, f"conflict copies in {folder}: {copies}"
    step("the merged document on both sides")


def end_window(outcome):
    """Ends the window's half if it runs on, and keeps what it printed."""
    window = outcome.get("window")
    if window is None or "output" in outcome:
        return
    if window.poll() is None:
        os.killpg(window.pid, signal.SIGTERM)
    try:
        outcome["output"], _ = window.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        os.killpg(window.pid, signal.SIGKILL)
        outcome["output"], _ = window.communicate()


def main(argv):
    if len(argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    window_half, program, pair, build = argv[1:]
    if not os.access(program, os.X_OK):
        print(f"no native companion at {program}: skipped")
        return 77
    if not (pathlib.Path(build) / "wine-session.env").exists():
        print(f"no Wine session for {build}: skipped")
        return 77

    def give_up(signum, frame):
        raise TimedOut(f"gave up after {DEADLINE_S} s")

    signal.signal(signal.SIGALRM, give_up)
    signal.signal(signal.SIGTERM, give_up)
    signal.alarm(DEADLINE_S)
    outcome = {}
    with tempfile.TemporaryDirectory(prefix="cofferly-sync-window-") as folder:
        root = pathlib.Path(folder)
        try:
            run(window_half, program, pair, root, outcome)
        except (AssertionError, TimedOut, subprocess.SubprocessError) as failure:
            signal.alarm(0)
            end_window(outcome)
            print(f"FAIL: {failure}", file=sys.stderr)
            if outcome.get("output"):
                print("--- the window's half", file=sys.stderr)
                print(outcome["output"], file=sys.stderr)
            print_logs(root)
            return 1
        finally:
            signal.alarm(0)
            end_window(outcome)
            subprocess.run([sys.executable, pair, "stop", str(root)], timeout=60)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
