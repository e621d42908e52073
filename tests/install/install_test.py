#!/usr/bin/env python3
"""make install into a scratch HOME and PREFIX, as a desktop then sees it:
the menu entry, the .cfy file type by name and by signature, the default
application, the manual pages, the completion, and an uninstall that leaves
nothing behind.

    install_test.py SOURCE_ROOT BUILD_ROOT SCRATCH
"""

import os
import re
import shutil
import subprocess
import sys
import unittest

ROOT, BUILD, SCRATCH = (os.path.abspath(a) for a in sys.argv[1:4])
INSTALL = os.path.join(ROOT, "tools", "desktop", "install.sh")
CLI = os.path.join(BUILD, "native", "cofferly-cli")
CLASSIC = bytes.fromhex("F0DEBC0A")
PROTECTED = bytes.fromhex("F4DEBC0A")
MIME = "application/x-cofferly"


def scratch_env(home):
    """An environment that reaches nothing of the real user's."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env.update(HOME=home, XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_DIRS="/usr/share",
               XDG_CONFIG_DIRS="/etc/xdg", XDG_CURRENT_DESKTOP="GNOME", LC_ALL="C.UTF-8")
    env.pop("DISPLAY", None)
    return env


def run(command, env, **kwargs):
    return subprocess.run(command, env=env, capture_output=True, text=True, **kwargs)


def tree(folder):
    """Every path below folder, with its kind."""
    found = set()
    for base, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(base, name)
            found.add((os.path.relpath(path, folder), os.path.isdir(path)))
    return found


def install(prefix, env):
    result = run([INSTALL, "install", prefix, BUILD], env)
    if result.returncode != 0:
        raise AssertionError(f"install failed: {result.stdout}{result.stderr}")
    return result.stdout


def setUpModule():
    if not os.path.exists(CLI) or not os.path.exists(os.path.join(BUILD, "windows", "cofferly.exe")):
        raise unittest.SkipTest("needs the native and windows builds (make test builds both)")


class Installed(unittest.TestCase):
    """One per-user install, looked at the ways a desktop does."""

    @classmethod
    def setUpClass(cls):
        shutil.rmtree(SCRATCH, ignore_errors=True)
        cls.home = os.path.join(SCRATCH, "home")
        cls.prefix = os.path.join(cls.home, ".local")
        os.makedirs(cls.home)
        cls.env = scratch_env(cls.home)
        cls.said = install(cls.prefix, cls.env)
        cls.share = os.path.join(cls.prefix, "share")

    def test_menu_entry_validates_and_starts_the_launcher_with_the_file(self):
        entry = os.path.join(self.share, "applications", "cofferly.desktop")
        result = run(["desktop-file-validate", entry], self.env)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertNotRegex(result.stdout + result.stderr, r"(error|warning):")
        with open(entry) as f:
            text = f.read()
        launcher = os.path.join(self.prefix, "bin", "cofferly")
        self.assertIn(f"\nExec={launcher} %f\n", text)
        self.assertIn(f"\nMimeType={MIME};\n", text)
        self.assertIn("\nCategories=Utility;Security;\n", text)
        self.assertTrue(os.access(launcher, os.X_OK))

    def test_documents_have_the_file_type_by_name_and_by_signature(self):
        folder = os.path.join(SCRATCH, "documents")
        os.makedirs(folder, exist_ok=True)
        cases = [  # name, first bytes, expected type
            ("classic.cfy", CLASSIC + bytes(252), MIME),
            ("protected.cfy", PROTECTED + bytes(60), MIME),
            ("classic-without-extension", CLASSIC + bytes(252), MIME),
            ("protected-without-extension", PROTECTED + bytes(60), MIME),
            ("other-signature", bytes.fromhex("F1DEBC0A") + bytes(252), None),
        ]
        for name, content, expected in cases:
            with self.subTest(name=name):
                path = os.path.join(folder, name)
                with open(path, "wb") as f:
                    f.write(content)
                result = run(["xdg-mime", "query", "filetype", path], self.env)
                found = result.stdout.strip()
                if expected:
                    self.assertEqual(found, expected, result.stderr)
                else:
                    self.assertNotEqual(found, MIME)
                    self.assertTrue(found, result.stderr)

    def test_the_menu_entry_is_the_default_for_the_file_type(self):
        result = run(["xdg-mime", "query", "default", MIME], self.env)
        self.assertEqual(result.stdout.strip(), "cofferly.desktop", result.stderr)
        result = run(["gio", "mime", MIME], self.env)
        self.assertIn("cofferly.desktop", result.stdout, result.stderr)

    def test_icons_are_in_every_size_for_the_program_and_the_file_type(self):
        icons = os.path.join(self.share, "icons", "hicolor")
        for size in (16, 22, 24, 32, 48, 64, 128, 256):
            for context, name in (("apps", "cofferly"), ("mimetypes", "application-x-cofferly")):
                with self.subTest(size=size, context=context):
                    path = os.path.join(icons, f"{size}x{size}", context, name + ".png")
                    with open(path, "rb") as f:
                        header = f.read(24)
                    self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
                    self.assertEqual(int.from_bytes(header[16:20], "big"), size)
        self.assertTrue(os.path.exists(os.path.join(icons, "icon-theme.cache")))

    def test_program_help_guide_and_sample_are_in_place(self):
        folder = os.path.join(self.share, "cofferly")
        for name in ("cofferly.exe", "cofferly.hlp", "user-guide.md", "sample.cfy",
                     "wine-prefix.sh", "make-sans-serif.py"):
            with self.subTest(name=name):
                self.assertTrue(os.path.isfile(os.path.join(folder, name)))
        result = run([os.path.join(self.prefix, "bin", "cofferly-cli"), "--version"], self.env)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_the_installed_launcher_answers_help_and_version_without_a_display(self):
        with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
            version = re.search(r"Cofferly VERSION ([0-9.]+)", f.read()).group(1)
        launcher = os.path.join(self.prefix, "bin", "cofferly")
        for argument, expected in (("--version", f"cofferly {version} "),
                                   ("--help", "Usage: cofferly")):
            with self.subTest(argument=argument):
                result = run([launcher, argument], self.env, timeout=60)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(result.stdout.startswith(expected), result.stdout)

    def test_install_says_when_its_bin_is_not_on_path(self):
        bin_folder = os.path.join(self.prefix, "bin")
        self.assertIn(f"{bin_folder} is not on your PATH", self.said)
        self.assertIn(f'PATH="{bin_folder}:$PATH"', self.said)
        on_path = dict(self.env, PATH=bin_folder + ":" + self.env["PATH"])
        self.assertNotIn("PATH", install(self.prefix, on_path))

    def test_manual_pages_render_without_warnings(self):
        for page in ("cofferly.1", "cofferly-cli.1"):
            with self.subTest(page=page):
                path = os.path.join(self.share, "man", "man1", page)
                result = run(["man", "--warnings", "-l", path], dict(self.env, MANWIDTH="80"))
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stderr, "")
                self.assertIn("NAME", result.stdout)

    def test_the_cli_page_has_a_section_for_every_command(self):
        with open(os.path.join(self.share, "man", "man1", "cofferly-cli.1")) as f:
            page = f.read()
        sections = re.findall(r'^\.SS "(\S+)', page, re.M)
        for command in cli_commands(self.env, aliases=False):
            self.assertIn(command, sections)
        # The other names are told in the page too.
        for name in set(cli_commands(self.env)) - set(cli_commands(self.env, aliases=False)):
            self.assertIn(name.replace("-", "\\-"), page)

    def test_completion_offers_the_commands_options_values_and_documents(self):
        completions = os.path.join(self.share, "bash-completion", "completions")
        folder = os.path.join(SCRATCH, "completion")
        os.makedirs(folder, exist_ok=True)
        for name in ("keys.cfy", "export.csv", "notes.txt"):
            open(os.path.join(folder, name), "w").close()
        cases = [  # words, expected offers
            (["cofferly-cli", ""], sorted(cli_commands(self.env))),
            (["cofferly-cli", "ve"], ["verify"]),
            (["cofferly-cli", "list", ""], ["keys.cfy"]),
            (["cofferly-cli", "export", "keys.cfy", "--format", ""], ["csv", "json"]),
            (["cofferly-cli", "export", "keys.cfy", "--f"], ["--format"]),
            (["cofferly-cli", "import", "--new", "keys.cfy", ""], ["export.csv"]),
            (["cofferly", ""], ["keys.cfy"]),
            (["cofferly", "-"], ["-setup"]),
        ]
        for words, expected in cases:
            with self.subTest(words=words):
                script = (". /usr/share/bash-completion/bash_completion\n"
                          f". '{completions}/{words[0]}'\n"
                          "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1))\n"
                          "COMP_LINE=\"$*\"; COMP_POINT=${#COMP_LINE}\n"
                          f"_{words[0].replace('-', '_')}\n"
                          "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
                env = dict(self.env, PATH=os.path.join(self.prefix, "bin") + ":" +
                           self.env["PATH"])
                result = run(["bash", "-c", script, "bash"] + words, env, cwd=folder)
                self.assertEqual(sorted(result.stdout.split()), sorted(expected), result.stderr)


def cli_commands(env, aliases=True):
    """The commands `--help` lists ("list, ls  ..."), with their other names."""
    out = run([CLI, "--help"], env).stdout
    listing = out.split("Subcommands:", 1)[1].split("\n\n", 1)[0]
    names = []
    for line in re.findall(r"^  (\S.*?)(?:  |$)", listing, re.M):
        given = [name.strip() for name in line.split(",")]
        names += given if aliases else given[:1]
    return names


class Uninstalled(unittest.TestCase):
    def test_uninstall_leaves_nothing_behind_and_keeps_what_was_there(self):
        home = os.path.join(SCRATCH, "uninstall-home")
        shutil.rmtree(home, ignore_errors=True)
        prefix = os.path.join(home, ".local")
        env = scratch_env(home)
        # What was there before stays: a program and a file type of another.
        os.makedirs(os.path.join(prefix, "bin"))
        with open(os.path.join(prefix, "bin", "other"), "w") as f:
            f.write("#!/bin/sh\n")
        before = tree(prefix)
        install(prefix, env)
        self.assertGreater(len(tree(prefix)), len(before) + 30)
        result = run([INSTALL, "uninstall", prefix], env)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(tree(prefix), before)
        self.assertNotIn("rm -rf", result.stdout, "no prefix yet: nothing to remove")

    def test_uninstall_gives_the_wine_prefixs_size_and_how_to_remove_it(self):
        home = os.path.join(SCRATCH, "prefix-home")
        shutil.rmtree(home, ignore_errors=True)
        prefix = os.path.join(home, ".local")
        env = scratch_env(home)
        wine_prefix = os.path.join(prefix, "share", "cofferly", "prefix")
        os.makedirs(os.path.join(wine_prefix, "drive_c"))
        with open(os.path.join(wine_prefix, "drive_c", "system.dat"), "wb") as f:
            f.write(bytes(3 * 1024 * 1024))
        install(prefix, env)
        result = run([INSTALL, "uninstall", prefix], env)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout, rf"stays in {re.escape(wine_prefix)} \(3\.[0-9]M\)")
        self.assertIn(f"rm -rf '{wine_prefix}'", result.stdout)
        self.assertTrue(os.path.isdir(wine_prefix))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
