#!/usr/bin/env python3
"""scripts/check-member-numbers on small trees of its own, never on the real one."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parent.parent / "check-member-numbers"


def run(root, *options):
    return subprocess.run([sys.executable, str(SCRIPT), *options, str(root)], capture_output=True, text=True)


class CheckMemberNumbers(unittest.TestCase):
    def tree(self, files):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        root = Path(folder.name)
        (root / "src").mkdir()
        for name, text in files.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        return root

    def test_names_a_declaration_outside_drivers_and_passes_one_inside(self):
        root = self.tree({
            "src/quonda/drivers/symbol_aux_ids.h":
                "namespace symbol_aux {\ninline constexpr platform::DispMember kHandle{2, u\"Handle\"};\n}\n",
            "src/tessel/views/tick_view.cpp": "int a;\n\nconstexpr platform::DISPID kSymbolHandle = 2;\n",
        })
        result = run(root)
        self.assertEqual(result.returncode, 1)
        self.assertIn("src/tessel/views/tick_view.cpp:3:", result.stdout)
        self.assertNotIn("symbol_aux_ids.h", result.stdout)

    def test_every_form_of_declaration_is_found(self):
        forms = [
            "constexpr platform::DISPID kA = 1, kB = 2;",
            "static constexpr DISPID kGet = 24;",
            "enum Member : platform::DISPID { kOne = 1 };",
            "enum : DISPID { kTwo = 2 };",
            "const platform::DISPID kThree = 3;",
            "inline constexpr platform::DispMember kFour{4, u\"Four\"};",
        ]
        root = self.tree({"src/ordaxis/core/com_order.cpp": "\n".join(forms) + "\n"})
        lines = run(root).stdout.splitlines()
        self.assertEqual([line.split(":")[1] for line in lines], [str(n) for n in range(1, len(forms) + 1)])

    def test_platform_drivers_comments_and_uses_pass(self):
        root = self.tree({
            "src/platform/dispatch.h": "constexpr DISPID kDispidValue = 0;\n",
            "src/plotrix/chartaux/drivers/history_ids.h": "enum Id : platform::DISPID { kLoad = 3 };\n",
            "src/tessel/frame/app_services.cpp":
                "// constexpr platform::DISPID kOld = 2; moved to the driver\n"
                "platform::DISPID id = symbol_aux::kHandle;\n"
                "driver.call(kHandle, {});\n",
        })
        result = run(root)
        self.assertEqual((result.returncode, result.stdout), (0, ""))

    def test_list_mode_reports_by_file_and_does_not_fail(self):
        root = self.tree({
            "src/tessel/a.cpp": "constexpr platform::DISPID kA = 1;\nconstexpr platform::DISPID kB = 2;\n",
            "src/tessel/tests/b_test.cpp": "constexpr platform::DISPID kC = 3;\n",
        })
        result = run(root, "--list")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout.splitlines(), [
            "src/tessel/a.cpp (2)",
            "  1: constexpr platform::DISPID kA = 1;",
            "  2: constexpr platform::DISPID kB = 2;",
            "src/tessel/tests/b_test.cpp (1)",
            "  1: constexpr platform::DISPID kC = 3;",
            "3 declarations in 2 files outside drivers/ and src/platform",
        ])

    def test_a_root_without_src_is_an_error(self):
        with tempfile.TemporaryDirectory() as folder:
            result = run(folder)
        self.assertEqual(result.returncode, 2)
        self.assertIn("holds no src/", result.stderr)


if __name__ == "__main__":
    unittest.main()
