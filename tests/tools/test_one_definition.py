"""The one-definition check of make lint: inline variables at namespace
scope count, one name in two namespaces or inside a class, a function or an
anonymous namespace does not."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "lint"))

import check_one_definition  # noqa: E402

FIRST = """
// inline constexpr int kCommented = 1;
inline constexpr EFI_GUID kGuid = {0x1, 0x2, 0x3, {0, 0, 0, 0, 0, 0, 0, 1}};
inline constexpr CHAR16 kName[] = u"First";
namespace board {
inline constexpr int kLimit = 3;
}
namespace {
inline constexpr int kHidden = 1;
}
struct Table {
  static inline constexpr int kRows = 2;
};
"""

SECOND = """
#include "first.h"
inline constexpr EFI_GUID kGuid{0x4, 0x5, 0x6, {0, 0, 0, 0, 0, 0, 0, 2}};
namespace engine::limits {
inline constexpr int kLimit = 4;
}
namespace board {
inline constexpr CHAR16 kName[] = u"Second";
}
inline int Hidden() {
  return 1;
}
namespace {
inline constexpr int kHidden = 2;
}
struct Other {
  static inline constexpr int kRows = 5;
};
"""


class OneDefinition(unittest.TestCase):
    def test_the_scopes_that_count(self):
        self.assertEqual(sorted(check_one_definition.definitions("first.h", FIRST)),
                         [("", "kGuid"), ("", "kName"), ("board", "kLimit")])
        self.assertEqual(sorted(check_one_definition.definitions("second.h", SECOND)),
                         [("", "kGuid"), ("board", "kName"), ("engine::limits", "kLimit")])

    def test_one_name_in_two_headers_is_a_fault(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            (root / "engine").mkdir()
            (root / "board").mkdir()
            (root / "engine" / "first.h").write_text(FIRST, encoding="utf-8")
            (root / "board" / "second.h").write_text(SECOND, encoding="utf-8")
            (root / "board" / "third.cpp").write_text(FIRST, encoding="utf-8")
            subprocess.run(["git", "init", "-q"], cwd=root, check=True)
            subprocess.run(["git", "add", "."], cwd=root, check=True)
            self.assertEqual(list(check_one_definition.faults(root)),
                             ["kGuid is defined in board/second.h, engine/first.h"])

    def test_the_tree_has_none(self):
        self.assertEqual(list(check_one_definition.faults(ROOT)), [])


if __name__ == "__main__":
    unittest.main()
