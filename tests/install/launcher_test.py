#!/usr/bin/env python3
"""The launcher, with a stand-in for wine that records how it was started:
which prefix, which working folder, which mask and core limit, and which
arguments became Windows paths; it keeps a registry of Options values in a
file and writes a line of its own to stderr, as Wine does.

    launcher_test.py SOURCE_ROOT SCRATCH
"""

import os
import re
import shutil
import subprocess
import sys
import unittest

ROOT, SCRATCH = (os.path.abspath(a) for a in sys.argv[1:3])
LAUNCHER = os.path.join(ROOT, "tools", "desktop", "cofferly-launcher.sh")

# Answers winepath with a mark that shows which arguments went through it.
FAKE_WINE = r"""#!/bin/bash
if [ "$1" = winepath.exe ]; then printf 'W:%s\r\n' "$3"; exit 0; fi
if [ "$1" = --version ]; then echo wine-fake; exit 0; fi
if [ "$1" = reg ]; then
    echo "$*" >>"$FAKE_WINE_LOG.reg"
    case $2 in
    query) grep "^$5=" "$WINEPREFIX/options" 2>/dev/null | tail -1 |
        awk -F= '{ printf "HKEY_CURRENT_USER\\X\r\n    %s    REG_DWORD    %s\r\n", $1, $2 }' |
        grep . ;;
    add) echo "$5=$9" >>"$WINEPREFIX/options" ;;
    esac
    exit
fi
echo "0024:err:file:FILE_CreateFile Read access denied for device Z:\\" >&2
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
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "COFFERLY_", "GDK_"))}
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

    def test_help_and_version_are_answered_without_wine_display_or_program(self):
        env = dict(self.env, DISPLAY="", COFFERLY_EXE=os.path.join(SCRATCH, "none.exe"))
        with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
            version = re.search(r"Cofferly VERSION ([0-9.]+)", f.read()).group(1)
        cases = [("--help", "Usage: cofferly"), ("-h", "Usage: cofferly"),
                 ("--version", f"cofferly {version} "), ("-v", f"cofferly {version} ")]
        for argument, expected in cases:
            with self.subTest(argument=argument):
                result = subprocess.run([LAUNCHER, argument], env=env, capture_output=True,
                                        text=True, timeout=60)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(result.stdout.startswith(expected), result.stdout)
                self.assertFalse(os.path.exists(self.log))

    def test_wines_own_output_goes_to_the_log_not_the_terminal(self):
        result = subprocess.run([LAUNCHER], env=self.env, capture_output=True, text=True,
                                timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn("Read access denied", result.stdout + result.stderr)
        log = os.path.join(os.path.dirname(self.default_prefix), "wine.log")
        with open(log) as f:
            self.assertIn("Read access denied", f.read())
        self.assertEqual(os.stat(log).st_mode & 0o777, 0o600)
        # A log grown large is set aside, not grown further.
        with open(log, "w") as f:
            f.write("x" * 1100000)
        custom = os.path.join(SCRATCH, "logs", "cofferly.log")
        self.launch()
        self.assertTrue(os.path.exists(log + ".old"))
        self.assertLess(os.path.getsize(log), 1000)
        self.launch(env=dict(self.env, COFFERLY_LOG=custom))
        with open(custom) as f:
            self.assertIn("Read access denied", f.read())

    def test_the_prefixs_desktop_is_the_users_desktop_folder_or_its_own_never_home(self):
        profile = os.path.join(self.default_prefix, "drive_c", "users", "tester")
        desktop = os.path.join(profile, "Desktop")
        bureau = os.path.join(self.home, "Bureau")
        os.makedirs(bureau)
        cases = [  # user-dirs.dirs line, what Desktop is (a link's target, or None: a folder)
            ('XDG_DESKTOP_DIR="$HOME/Bureau"\n', bureau),
            ('XDG_DESKTOP_DIR="$HOME/"\n', None),
            ('XDG_DESKTOP_DIR="$HOME/Gone"\n', None),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                # A fresh prefix links it to the home folder.
                if os.path.isdir(desktop) and not os.path.islink(desktop):
                    os.rmdir(desktop)
                if os.path.lexists(desktop):
                    os.remove(desktop)
                os.symlink(self.home, desktop)
                config = os.path.join(SCRATCH, "config")
                os.makedirs(config, exist_ok=True)
                with open(os.path.join(config, "user-dirs.dirs"), "w") as f:
                    f.write(line)
                self.launch(env=dict(self.env, XDG_CONFIG_HOME=config))
                if expected:
                    self.assertEqual(os.readlink(desktop), expected)
                else:
                    self.assertFalse(os.path.islink(desktop))
                    self.assertTrue(os.path.isdir(desktop))
        # A folder of its own with the user's files in it stays as it is.
        open(os.path.join(desktop, "Cofferly.lnk"), "w").close()
        self.launch(env=dict(self.env, XDG_CONFIG_HOME=config))
        self.assertTrue(os.path.isfile(os.path.join(desktop, "Cofferly.lnk")))

    def options(self, prefix):
        path = os.path.join(prefix, "options")
        if not os.path.exists(path):
            return {}
        with open(path) as f:
            return dict(line.strip().split("=", 1) for line in f)

    def reg_calls(self):
        path = self.log + ".reg"
        if not os.path.exists(path):
            return []
        with open(path) as f:
            return f.read().splitlines()

    def test_the_first_run_in_the_users_prefix_turns_on_the_safe_settings_once(self):
        self.launch()
        self.assertEqual(self.options(self.default_prefix),
                         {"StrongProtection": "1", "ClipboardClear": "30",
                          "OpenInRunningWindow": "1"})
        self.assertTrue(all("Cofferly for Windows 95/NT\\Options" in call
                            for call in self.reg_calls()), self.reg_calls())
        # Once: a setting the user changes afterwards is not set again.
        os.remove(os.path.join(self.default_prefix, "options"))
        os.remove(self.log + ".reg")
        self.launch()
        self.assertEqual(self.reg_calls(), [])
        self.assertEqual(self.options(self.default_prefix), {})

    def test_the_first_run_keeps_what_the_user_chose_and_leaves_other_prefixes(self):
        with open(os.path.join(self.default_prefix, "options"), "w") as f:
            f.write("ClipboardClear=0\n")
        self.launch()
        self.assertEqual(self.options(self.default_prefix),
                         {"ClipboardClear": "0", "StrongProtection": "1",
                          "OpenInRunningWindow": "1"})
        prefix = ready_prefix(os.path.join(SCRATCH, "session-prefix"), user=False)
        os.remove(self.log + ".reg")
        self.launch(env=dict(self.env, COFFERLY_PREFIX=prefix))
        self.assertEqual(self.reg_calls(), [])

    def test_the_scale_reaches_the_users_prefix_only_when_it_differs(self):
        bin_dir = os.path.join(SCRATCH, "bin")
        os.makedirs(bin_dir)
        xrdb = os.path.join(bin_dir, "xrdb")
        with open(xrdb, "w") as f:
            f.write('#!/bin/sh\n[ -n "$FAKE_XFT_DPI" ] && printf "Xft.dpi:\\t%s\\n" "$FAKE_XFT_DPI"\n'
                    'echo "Xcursor.size:\t24"\n')
        os.chmod(xrdb, 0o755)
        options = os.path.join(self.default_prefix, "options")
        # COFFERLY_DPI, Xft.dpi, GDK_SCALE, the prefix's LogPixels before, after.
        cases = [
            ("144", "", "", None, "144"),
            ("144", "", "", "144", "144"),
            ("120", "192", "", "144", "120"),
            ("", "192", "", None, "192"),
            ("", "143.8", "", None, "144"),
            ("", "192", "", "120", "120"),
            ("", "96", "", None, None),
            ("", "", "2", None, "192"),
            ("", "", "", None, None),
            ("abc", "192", "", None, None),
            ("1000", "", "", None, None),
        ]
        for explicit, xft, gdk, before, after in cases:
            with self.subTest(explicit=explicit, xft=xft, gdk=gdk, before=before):
                with open(options, "w") as f:
                    f.write("StrongProtection=1\n" + (f"LogPixels={before}\n" if before else ""))
                if os.path.exists(self.log + ".reg"):
                    os.remove(self.log + ".reg")
                env = dict(self.env, PATH=bin_dir + os.pathsep + self.env["PATH"],
                           FAKE_XFT_DPI=xft)
                for name, value in (("COFFERLY_DPI", explicit), ("GDK_SCALE", gdk)):
                    if value:
                        env[name] = value
                self.launch(env=env)
                self.assertEqual(self.options(self.default_prefix).get("LogPixels"), after)
                writes = [c for c in self.reg_calls() if c.startswith("reg add") and "LogPixels" in c]
                self.assertEqual(len(writes), int(after != before), writes)
        # Another prefix (a test session's) is never given a scale.
        prefix = ready_prefix(os.path.join(SCRATCH, "session-prefix"), user=False)
        if os.path.exists(self.log + ".reg"):
            os.remove(self.log + ".reg")
        self.launch(env=dict(self.env, COFFERLY_PREFIX=prefix, COFFERLY_DPI="144"))
        self.assertEqual(self.reg_calls(), [])

    def test_refuses_clearly_without_a_display_or_a_program(self):
        for change, message in (({"DISPLAY": ""}, "no display"),
                                ({"COFFERLY_EXE": os.path.join(SCRATCH, "none.exe")}, "missing")):
            with self.subTest(message=message):
                result = subprocess.run([LAUNCHER], env=dict(self.env, **change),
                                        capture_output=True, text=True, timeout=60)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(self.log))


class RunProgram(unittest.TestCase):
    """make run's script, copied beside a launcher that records the mask it
    was started with, in place of the real one."""

    def test_make_run_starts_the_launcher_private_whatever_the_callers_mask(self):
        root = os.path.join(SCRATCH, "run-tree")
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(os.path.join(root, "tools", "desktop"))
        shutil.copy(os.path.join(ROOT, "tools", "run-program.sh"), os.path.join(root, "tools"))
        record = os.path.join(SCRATCH, "run-record")
        launcher = os.path.join(root, "tools", "desktop", "cofferly-launcher.sh")
        with open(launcher, "w") as f:
            f.write('#!/bin/bash\necho "umask=$(umask) args=$*" >"$RUN_RECORD"\n')
        os.chmod(launcher, 0o755)
        env = dict(os.environ, DISPLAY=":1000", RUN_RECORD=record)
        result = subprocess.run(["bash", "-c", 'umask 022 && exec "$0" "$@"',
                                 os.path.join(root, "tools", "run-program.sh"), "keys.cfy"],
                                env=env, capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(record) as f:
            self.assertEqual(f.read().strip(), "umask=0077 args=keys.cfy")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
