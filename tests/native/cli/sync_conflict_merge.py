#!/usr/bin/env python3
"""One document changed on two devices while apart, through two real
Syncthing instances on this machine: Syncthing leaves a conflict copy,
cofferly-cli merge --conflicts makes one document of every account of both
sides, and the other device receives it.

    sync_conflict_merge.py COFFERLY_CLI SYNC_PAIR_PY

Both instances are stopped by their process ids however the test ends; it
gives up on its own before ctest's timeout would kill it.
"""
import os
import pathlib
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

PASSWORD = "pass word"
DEADLINE_S = 150
# What keeps an instance on this machine, read here again from each
# configuration, apart from the script that wrote it.
OFF = {
    "globalAnnounceEnabled": "false",
    "localAnnounceEnabled": "false",
    "relaysEnabled": "false",
    "natEnabled": "false",
    "crashReportingEnabled": "false",
    "startBrowser": "false",
    "urAccepted": "-1",
    "autoUpgradeIntervalH": "0",
}


class TimedOut(Exception):
    pass


def cli(program, *args, lines=(PASSWORD,)):
    """cofferly-cli with its passwords on standard input."""
    done = subprocess.run(
        [program, *args, "--password-fd", "0"],
        input="".join(line + "\n" for line in lines),
        capture_output=True,
        text=True,
        timeout=60,
    )
    if done.returncode != 0:
        raise AssertionError(f"cofferly-cli {' '.join(args)}: {done.returncode}: {done.stderr}")
    return done.stdout


def poll(condition, what, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.2)
    raise AssertionError(f"timed out waiting for {what}")


def check_local_only(home):
    root = ET.parse(home / "config.xml").getroot()
    options = root.find("options")
    for name, value in OFF.items():
        element = options.find(name)
        assert element is not None and element.text == value, f"{home}: {name} is not {value}"
    for address in options.findall("listenAddress"):
        assert address.text.startswith("tcp://127.0.0.1:"), f"{home}: listens on {address.text}"
    assert root.find("gui").find("address").text.startswith("127.0.0.1:"), f"{home}: GUI"
    for device in root.findall("device"):
        for address in device.findall("address"):
            assert address.text.startswith("tcp://127.0.0.1:"), f"{home}: device {address.text}"


def conflict_copies(folder):
    return sorted(p.name for p in folder.iterdir() if p.name.startswith("Passwords.sync-conflict-"))


def run(program, pair, root):
    sync = lambda *args: subprocess.run(
        [sys.executable, pair, args[0], str(root), *args[1:]], check=True, timeout=120
    )
    sync("start")
    for side in ("a", "b"):
        check_local_only(root / side / "home")
    a, b = root / "a" / "folder", root / "b" / "folder"
    doc_a, doc_b = a / "Passwords.cfy", b / "Passwords.cfy"

    cli(program, "new", str(doc_a))
    cli(program, "add", str(doc_a), "Bank", "-u", "jdoe", lines=(PASSWORD, "one"))
    poll(lambda: doc_b.exists() and doc_b.read_bytes() == doc_a.read_bytes(), "the document on b")

    # Apart: each side changes the document its own way.
    sync("pause", "b")
    cli(program, "add", str(doc_a), "Laptop", lines=(PASSWORD, "from a"))
    cli(program, "add", str(doc_b), "Desktop", lines=(PASSWORD, "from b"))
    cli(program, "edit", str(doc_b), "Bank", "-u", "bob")
    sync("resume", "b")

    # Syncthing keeps one version under the name and the other beside it,
    # on both sides once it settles.
    copies = poll(
        lambda: conflict_copies(a)
        and conflict_copies(a) == conflict_copies(b)
        and doc_a.read_bytes() == doc_b.read_bytes()
        and conflict_copies(a),
        "Syncthing's conflict copy on both sides",
    )
    assert len(copies) == 1, copies
    names_before = set(cli(program, "list", str(doc_a)).splitlines())
    listed = subprocess.run(
        [program, "list", str(doc_a), "--password-fd", "0"],
        input=PASSWORD + "\n", capture_output=True, text=True, timeout=60,
    )
    assert copies[0] in listed.stderr, listed.stderr

    out = cli(program, "merge", str(doc_a), "--conflicts")
    assert "kept twice" in out, out
    names = cli(program, "list", str(doc_a)).splitlines()
    assert sorted(names) == ["Bank", "Bank (2)", "Desktop", "Laptop"], (names, names_before)
    logins = {cli(program, "show", str(doc_a), name, "-a", "LoginName").strip() for name in
              ("Bank", "Bank (2)")}
    assert logins == {"jdoe", "bob"}, logins
    assert not (a / copies[0]).exists() and (a / (copies[0] + ".merged")).exists()

    # The other device receives the merged document, and the copy set aside.
    poll(lambda: doc_b.read_bytes() == doc_a.read_bytes(), "the merged document on b")
    poll(lambda: (b / (copies[0] + ".merged")).exists() and not (b / copies[0]).exists(),
         "the copy set aside on b")
    assert sorted(cli(program, "list", str(doc_b)).splitlines()) == sorted(names)


def print_logs(root):
    """The last lines of each instance's log, for a failure's report."""
    for side in ("a", "b"):
        log = root / side / "syncthing.log"
        if log.exists():
            print(f"--- {side}'s log, last lines", file=sys.stderr)
            print("\n".join(log.read_text().splitlines()[-15:]), file=sys.stderr)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    program, pair = argv[1], argv[2]

    def give_up(signum, frame):
        raise TimedOut(f"gave up after {DEADLINE_S} s")

    signal.signal(signal.SIGALRM, give_up)
    signal.signal(signal.SIGTERM, give_up)
    signal.alarm(DEADLINE_S)
    with tempfile.TemporaryDirectory(prefix="cofferly-sync-") as folder:
        root = pathlib.Path(folder)
        try:
            run(program, pair, root)
        except (AssertionError, TimedOut, subprocess.SubprocessError) as failure:
            print(f"FAIL: {failure}", file=sys.stderr)
            print_logs(root)
            return 1
        finally:
            signal.alarm(0)
            subprocess.run([sys.executable, pair, "stop", str(root)], timeout=60)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
