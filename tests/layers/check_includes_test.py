#!/usr/bin/env python3
"""check_includes.py over small planted trees: each rule refuses its case and lets the
allowed spellings pass."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).with_name("check_includes.py")

# A tree with two layers, the panel's with one public and one private header.
BASE_TREE = {
    "panel/include/panel/export_glass.h": "",
    "panel/control_rules.h": "",
    "plugin/include/plugin/ferrule_plugin.h": "",
    "app/session/session.h": "",
}

# (planted file, its include, the words the refusal holds; None: the include passes)
CASES = [
    ("packetizer/dialog.cpp", "../panel/media_type.h", "climbs a folder"),
    ("tests/panel/x_test.cpp", "../../panel/control_rules.h", "climbs a folder"),
    ("bench/x.cpp", "panel/../plugin/ferrule_plugin.h", "climbs a folder"),
    ("fuzz/x_fuzzer.cpp", "panel/control_rules.h", "not a public header"),
    ("bench/x.cpp", "panel/no_such.h", "not a public header"),
    ("fuzz/x_fuzzer.cpp", "panel/export_glass.h", None),
    ("bench/x.cpp", "plugin/ferrule_plugin.h", None),
    ("bench/x.cpp", "plugin/no_such.h", "not a public header"),
    ("app/session/x.cpp", "plugin/ferrule_plugin.h", "includes only its rooms"),
    ("app/session/x.cpp", "panel/export_glass.h", "includes only its rooms"),
    ("app/session/x.cpp", "session.h", "includes only its rooms"),
    ("app/session/x.cpp", "script/script_runner.h", "room session/ includes script/"),
    ("app/run/x.cpp", "validate/scratch_folder.h", "room run/ includes validate/"),
    ("app/text/x.cpp", "command/exit_status.h", "room text/ includes command/"),
    ("app/session/x.cpp", "session/session.h", None),
    ("app/session/x.cpp", "text/text_number.h", None),
    ("app/cli/x.cpp", "run/run_command.h", None),
    ("app/session/x.cpp", "sill/zrecord.h", None),
    ("app/extra/x.cpp", "text/text_number.h", "no room of the table"),
    ("app/x.cpp", "text/text_number.h", "no room of the table"),
]


def run_check(tree):
    with tempfile.TemporaryDirectory() as root:
        for name, text in tree.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        done = subprocess.run([sys.executable, str(CHECK), root], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckIncludesTest(unittest.TestCase):
    def test_the_base_tree_passes(self):
        self.assertEqual(run_check(BASE_TREE), (0, ""))

    def test_each_planted_include(self):
        for planted, spelled, refusal in CASES:
            with self.subTest(planted=planted, include=spelled):
                tree = dict(BASE_TREE)
                tree[planted] = f'// planted\n#include "{spelled}"\n'
                status, output = run_check(tree)
                if refusal is None:
                    self.assertEqual((status, output), (0, ""))
                else:
                    self.assertEqual(status, 1)
                    self.assertIn(f'{planted}:2: "{spelled}": ', output)
                    self.assertIn(refusal, output)


if __name__ == "__main__":
    unittest.main()
