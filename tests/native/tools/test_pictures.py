"""Every picture the README names exists and was taken no earlier than the
last commit that changed what it shows (`make screenshot` retakes them),
judged by commit dates: the picture's own last commit, or that of
docs/pictures.txt where it records this picture's checksum (a retaken
picture that came out the same bytes). Skipped outside a git checkout."""
import hashlib
import pathlib
import re
import subprocess
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[3]

# What each picture shows: the sources whose change makes it stale. The tour
# and the resources it draws are in every one; the printed page is drawn
# through bench/print_bench.exe on a PDF queue.
TOUR = ["tools/screenshots/screenshot_tour.cpp", "tools/screenshot.sh", "src/resources/bitmaps",
        "src/resources/icons", "src/resources/menu.rc", "src/resources/options.rc",
        "src/resources/account_editor.rc"]
SHOWN = {
    "docs/main-window.png": ["src/app", "src/accounts/account_list.cpp", "docs/sample.cfy"],
    "docs/main-window-150.png": ["src/app", "src/win/dpi_scale.cpp",
                                 "src/accounts/account_list.cpp", "docs/sample.cfy"],
    "docs/main-window-200.png": ["src/app", "src/win/dpi_scale.cpp",
                                 "src/accounts/account_list.cpp", "docs/sample.cfy"],
    "docs/options-sheet-150.png": ["src/options/general_page.cpp",
                                   "src/options/options_sheet.cpp", "src/ui/side_picture.cpp",
                                   "src/ui/icon_fit.cpp", "src/ui/label_fit.cpp"],
    "docs/options-sheet-200.png": ["src/options/general_page.cpp",
                                   "src/options/options_sheet.cpp", "src/ui/side_picture.cpp",
                                   "src/ui/icon_fit.cpp", "src/ui/label_fit.cpp"],
    "docs/main-window-scripts.png": ["src/app", "src/accounts/account_list.cpp"],
    "docs/account-editor.png": ["src/accounts/account_editor.cpp", "docs/sample.cfy"],
    "docs/options-sheet.png": ["src/options/general_page.cpp", "src/options/options_sheet.cpp"],
    "docs/options-security.png": ["src/options/security_page.cpp",
                                  "src/options/options_sheet.cpp"],
    "docs/file-properties.png": ["src/document/file_properties.cpp"],
    "docs/printed-page.png": ["src/print", "bench/print_bench.cpp"],
}
NOT_FROM_THE_TOUR = {"docs/printed-page.png"}
TOUR_SCRIPT = "tools/screenshot.sh"


def git(*args):
    return subprocess.run(["git", "-C", str(ROOT), *args], capture_output=True, text=True)


def last_change(*paths):
    """The commit time of the last commit that touched any of paths, or 0."""
    result = git("log", "-1", "--format=%ct", "--", *paths)
    return int(result.stdout.strip() or 0)


def recorded_checksums():
    """The checksums docs/pictures.txt gives, by picture."""
    record = ROOT / "docs" / "pictures.txt"
    if not record.is_file():
        return {}
    sums = {}
    for line in record.read_text().splitlines():
        fields = line.split()
        if len(fields) == 2 and len(fields[0]) == 64:
            sums["docs/" + fields[1]] = fields[0]
    return sums


def taken_at(picture, sums):
    taken = last_change(picture)
    checksum = hashlib.sha256((ROOT / picture).read_bytes()).hexdigest()
    if sums.get(picture) == checksum:
        taken = max(taken, last_change("docs/pictures.txt"))
    return taken


def readme_pictures():
    text = (ROOT / "README.md").read_text()
    return sorted(set(re.findall(r"!\[[^\]]*\]\(([^)\s]+\.png)\)", text)))


@unittest.skipUnless(git("rev-parse", "--is-inside-work-tree").stdout.strip() == "true",
                     "not a git checkout")
class Pictures(unittest.TestCase):
    def test_the_readme_names_every_picture_the_tour_takes(self):
        self.assertTrue(readme_pictures())
        self.assertEqual(set(readme_pictures()), set(SHOWN))
        script = (ROOT / "tools" / "screenshot.sh").read_text()
        listed = re.search(r"for picture in (.*?); do", script, re.S).group(1)
        taken = {f"docs/{name}.png" for name in re.findall(r"\w+:([\w-]+)", listed)}
        self.assertEqual(taken, set(SHOWN) - NOT_FROM_THE_TOUR)
        self.assertIn("docs/printed-page.png", script)

    def test_each_picture_exists_and_is_no_older_than_what_it_shows(self):
        sums = recorded_checksums()
        for picture in readme_pictures():
            with self.subTest(picture=picture):
                self.assertTrue((ROOT / picture).is_file(), f"{picture} is missing")
                taken = taken_at(picture, sums)
                if taken == 0:
                    continue  # not committed yet: taken from the tree as it is now
                sources = SHOWN.get(picture, [])
                sources = sources + (TOUR if picture not in NOT_FROM_THE_TOUR else [TOUR_SCRIPT])
                changed = last_change(*sources)
                self.assertGreaterEqual(
                    taken, changed,
                    f"{picture} predates the last change of {', '.join(sources)}: "
                    f"run `make screenshot` and commit the pictures")


if __name__ == "__main__":
    unittest.main()
