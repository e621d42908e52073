"""The layer check on small source trees: each case one include line."""
import importlib.util
import pathlib
import tempfile
import unittest

_spec = importlib.util.spec_from_file_location(
    "check_layers", pathlib.Path(__file__).resolve().parents[3] / "tools" / "check-layers.py")
check_layers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_layers)


def faults_of(files):
    with tempfile.TemporaryDirectory() as folder:
        src = pathlib.Path(folder) / "src"
        for name, text in files.items():
            path = src / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        return check_layers.check(src)


class LayerOrder(unittest.TestCase):
    def test_downward_includes_pass(self):
        self.assertEqual(faults_of({
            "ui/a.cpp": '#include "win/b.h"\n#include "resources/resource_ids.h"\n',
            "document/c.cpp": '#include "settings/d.h"\n#include "document/e.h"\n',
            "document/store/c.cpp": '#include "document/store/d.h"\n'
                                    '#include "document/account_document.h"\n',
            "document/store/platform/w.cpp": "#include <windows.h>\n",
            "app/f.cpp": '#include "options/g.h"\n#include "print/h.h"\n',
            "print/p.cpp": '#include "accounts/q.h"\n',
            "cli/i.cpp": '#include "document/store/j.h"\n#include "accounts/k.h"\n',
            "document/store/j.h": "#include <cstddef>\n",
        }), [])

    def test_an_upward_include_fails_even_without_a_cycle(self):
        cases = [
            ("document/a.cpp", "accounts/b.h"),
            ("document/store/a.cpp", "print/b.h"),
            ("ui/a.cpp", "settings/b.h"),
            ("win/a.cpp", "ui/b.h"),
            ("options/a.cpp", "app/b.h"),
        ]
        for where, included in cases:
            with self.subTest(where=where, included=included):
                faults = faults_of({where: f'#include "{included}"\n'})
                self.assertEqual(len(faults), 1, faults)
                self.assertIn("a layer above it", faults[0])

    def test_cli_uses_only_pure_headers_and_nobody_uses_cli(self):
        self.assertIn("above the pure code",
                      faults_of({"cli/a.cpp": '#include "options/b.h"\n'})[0])
        self.assertIn("includes <windows.h>", faults_of({
            "cli/a.cpp": '#include "ui/b.h"\n',
            "ui/b.h": "#include <windows.h>\n",
        })[0])
        self.assertIn("a program of its own",
                      faults_of({"app/a.cpp": '#include "cli/b.h"\n'})[0])

    def test_the_store_is_held_to_itself(self):
        for included in ["ui/message_table.h", "resources/resource_ids.h", "win/file_paths.h",
                         "document/document_file.h", "settings/app_settings.h"]:
            with self.subTest(included=included):
                faults = faults_of({"document/store/a.cpp": f'#include "{included}"\n'})
                self.assertEqual(len(faults), 1, faults)
                self.assertIn("the store includes " + included, faults[0])
        faults = faults_of({"document/store/a.cpp": "#include <windows.h>\n"})
        self.assertEqual(len(faults), 1, faults)
        self.assertIn("only document/store/platform/ touches the platform", faults[0])

    def test_resources_stand_alongside(self):
        self.assertIn("resources/ includes win/",
                      faults_of({"resources/a.rc": '#include "win/b.h"\n'})[0])
        self.assertIn("in no layer", faults_of({"extra/a.cpp": '#include "win/b.h"\n'})[0])


if __name__ == "__main__":
    unittest.main()
