"""Descriptions whose prebuilt formset does not fit its package stop the
build with a message that names the fault. The records themselves are
held against the engine's parser by prebuilt_pages_test.cpp."""

import os
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "tools" / "setupdata"))

import compile_setup_data  # noqa: E402

DESCRIPTION = (ROOT / "resources" / "setup_data" / "foundation.toml").read_text(encoding="utf-8")
ZEPHY = '''[[variable]]
index = 55
key = "BoardFans"
name = "Zephy"
guid = "setup"
size = 120
attributes = 7
'''


class PrebuiltFormsetFaults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.forms = os.environ.get("FOYER_BOARD_FORMS")
        if cls.forms is None:
            raise unittest.SkipTest("FOYER_BOARD_FORMS names the board's built package list")

    def build(self, text, forms=True):
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "board.toml"
            path.write_text(text, encoding="utf-8")
            return compile_setup_data.compile_description(path, self.forms if forms else None)

    def test_the_board_builds(self):
        section, header = self.build(DESCRIPTION)
        self.assertIn("BoardFans = 55,", header)
        self.assertGreater(len(section), 16 * 1024, "the board's pages and controls are in the blob")

    def test_faults_stop_the_build(self):
        self.assertIn(ZEPHY, DESCRIPTION)
        cases = [
            ("a varstore the table lacks", DESCRIPTION.replace(ZEPHY, ZEPHY.replace('"Zephy"', '"Zephyr"')),
             True, "varstore Zephy"),
            ("a varstore of another size", DESCRIPTION.replace(ZEPHY, ZEPHY.replace("size = 120", "size = 100")),
             True, "holds 120 bytes"),
            ("no package list", DESCRIPTION, False, "needs its package list"),
            ("a link to a page with a parent", DESCRIPTION.replace('"link:10001"', '"link:10002"'), True,
             "names a page that has a parent"),
            ("a link to a missing form", DESCRIPTION.replace('"link:10001"', '"link:4242"'), True,
             "formset lacks"),
            ("a package of another formset",
             DESCRIPTION.replace('guid = "7B59104A-C00D-4158-87FF-F04D6396A915"\nclass = 1\nsubclass = 0\nprebuilt',
                                 'guid = "7B59104A-C00D-4158-87FF-F04D6396A916"\nclass = 1\nsubclass = 0\nprebuilt'),
             True, "but its package holds"),
        ]
        for label, text, forms, message in cases:
            with self.subTest(label):
                if forms:
                    self.assertNotEqual(text, DESCRIPTION, "the case changes the description")
                with self.assertRaises(compile_setup_data.SetupDataError) as caught:
                    self.build(text, forms)
                self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
