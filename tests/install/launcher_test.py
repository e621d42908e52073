#!/usr/bin/env python3
"""The launcher, with a stand-in for wine that records how it was started:
which prefix, which working folder, which mask and core limit, and which
arguments became Windows paths.

    launcher_test.py SOURCE_ROOT SCRATCH
"""

import os
import shutil
import subprocess
import sys
import unittest

ROOT, SCRATCH = (os.path.abspath(a) for a in sys.argv[1:3])
LAUNCHER = os.path.join(ROOT, "tools", "desktop", "cofferly-launcher.sh")

# Answers winepath with a mark that shows which arguments went through it.
FAKE_WINE = r"""#!/bin/bash
if [ "$1" = winepath.exe ]; then printf 'W:%s\r\n' "$3"; exit 0; fi
{
    echo "cwd=$PWD"
    echo "umask=$(umask)"
    echo "core=$(ulimit -c)"
    echo "prefix=$WINEPREFIX"
    echo "overrides=$WINEDLLOVERRIDES"
    for a; do echo "arg=$a"; done
} >"$FAKE_WINE_LOG"
"""


def ready_prefix(path, user=True):
    """A prefix the launcher takes as made, so that it never runs wineboot."""
    os.makedirs(os.path.join(path, "drive_c", "users", "tester"), exist_ok=True)
    open(os.path.join(path, ".cofferly-ready"), "w").close()
    if user:
        open(os.path.join(path, ".cofferly-user-prefix"), "w").close()
    return path


class Launcher(unittest.TestCase):
    def setUp(self):
        shutil.rmtree(SCRATCH, ignore_errors=True)
        self.home = os.path.join(SCRATCH, "home")
        os.makedirs(self.home)
        self.wine = os.path.join(SCRATCH, "wine")
        with open(self.wine, "w") as f:
            f.write(FAKE_WINE)
        os.chmod(self.wine, 0o755)
        self.program = os.path.join(SCRATCH, "cofferly.exe")
        open(self.program, "w").close()
        self.log = os.path.join(SCRATCH, "wine.log")
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "COFFERLY_"))}
        self.env.update(HOME=self.home, USER="tester", DISPLAY=":1000", COFFERLY_WINE=self.wine,
                        COFFERLY_EXE=self.program, FAKE_WINE_LOG=self.log)
        self.default_prefix = ready_prefix(
            os.path.join(self.home, ".local", "share", "cofferly", "prefix"))

    def launch(self, *args, cwd=None, env=None):
        result = subprocess.run([LAUNCHER, *args], env=env or self.env, cwd=cwd or SCRATCH,
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        record = {"arg": []}
        with open(self.log) as f:
            for line in f.read().splitlines():
                key, value = line.split("=", 1)
                if key == "arg":
                    record["arg"].append(value)
                else:
                    record[key] = value
        return record

    def test_runs_in_the_users_own_prefix_from_the_documents_folder_private_and_without_core(self):
        record = self.launch()
        self.assertEqual(record["prefix"], self.default_prefix)
        documents = os.path.join(self.home, "Documents")
        self.assertEqual(record["cwd"], documents)
        self.assertEqual(record["umask"], "0077")
        self.assertEqual(record["core"], "0")
        self.assertIn("winemenubuilder.exe=d", record["overrides"])
        self.assertEqual(record["arg"], [os.path.realpath(self.program)])
        link = os.path.join(self.default_prefix, "drive_c", "users", "tester", "Documents")
        self.assertEqual(os.readlink(link), documents)

    def test_the_documents_folder_and_the_prefix_follow_the_users_settings(self):
        papers = os.path.join(self.home, "Papers")
        config = os.path.join(self.home, "config")
        os.makedirs(config)
        with open(os.path.join(config, "user-dirs.dirs"), "w") as f:
            f.write('XDG_DOCUMENTS_DIR="$HOME/Papers"\n')
        data = os.path.join(SCRATCH, "data")
        prefix = ready_prefix(os.path.join(data, "cofferly", "prefix"))
        # An earlier Documents link is pointed at the folder of today.
        link = os.path.join(prefix, "drive_c", "users", "tester", "Documents")
        os.symlink(os.path.join(self.home, "Documents"), link)
        record = self.launch(env=dict(self.env, XDG_CONFIG_HOME=config, XDG_DATA_HOME=data))
        self.assertEqual(record["prefix"], prefix)
        self.assertEqual(record["cwd"], papers)
        self.assertTrue(os.path.isdir(papers))
        self.assertEqual(os.readlink(link), papers)

    def test_a_prefix_that_is_not_the_users_own_is_left_as_it_is(self):
        prefix = ready_prefix(os.path.join(SCRATCH, "session-prefix"), user=False)
        record = self.launch(env=dict(self.env, COFFERLY_PREFIX=prefix))
        self.assertEqual(record["prefix"], prefix)
        self.assertFalse(os.path.lexists(os.path.join(prefix, "drive_c", "users", "tester",
                                                      "Documents")))
        self.assertFalse(os.path.exists(os.path.join(self.home, ".local", "share", "cofferly",
                                                     "prefix", "drive_c", "users", "tester",
                                                     "Documents")))

    def test_linux_paths_become_windows_paths_and_the_rest_passes_unchanged(self):
        caller = os.path.join(SCRATCH, "caller")
        os.makedirs(os.path.join(caller, "docs"))
        open(os.path.join(caller, "notes"), "w").close()
        cases = [  # argument, what the program gets
            ("docs/Home Accounts.cfy", "W:" + os.path.join(caller, "docs", "Home Accounts.cfy")),
            ("new.CFY", "W:" + os.path.join(caller, "new.CFY")),
            ("notes", "W:" + os.path.join(caller, "notes")),
            ("../caller/./docs/x.cfy", "W:" + os.path.join(caller, "docs", "x.cfy")),
            ("/tmp/keys.cfy", "W:/tmp/keys.cfy"),
            ("C:\\users\\keys.cfy", "C:\\users\\keys.cfy"),
            ("Z:\\tmp\\keys.cfy", "Z:\\tmp\\keys.cfy"),
            ("/setup", "/setup"),
            ("-SETUP", "-SETUP"),
            ("missing-word", "missing-word"),
        ]
        for argument, expected in cases:
            with self.subTest(argument=argument):
                record = self.launch(argument, cwd=caller)
                self.assertEqual(record["arg"][1:], [expected])

    def test_refuses_clearly_without_a_display_or_a_program(self):
        for change, message in (({"DISPLAY": ""}, "no display"),
                                ({"COFFERLY_EXE": os.path.join(SCRATCH, "none.exe")}, "missing")):
            with self.subTest(message=message):
                result = subprocess.run([LAUNCHER], env=dict(self.env, **change),
                                        capture_output=True, text=True, timeout=60)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(self.log))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
