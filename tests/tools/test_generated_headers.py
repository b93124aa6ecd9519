"""The generated headers of a build compile as C++20 and carry the values of
their sources. Run by ctest, which points FOYER_GENERATED_DIR at the build."""

import os
import subprocess
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

PROGRAM = """
#include "resources/build_settings.h"
#include "resources/engine_strings.h"
#include "resources/setup_variables.h"

static_assert(static_cast<EFI_STRING_ID>(EngineString::SetupTitle) == 3);
static_assert(static_cast<EFI_STRING_ID>(EngineString::VersionLine) == 4);
static_assert(kEngineStringLanguageCount == 9);
static_assert(kEngineStringPackageListGuid.Data1 == 0x68D00AA5);
static_assert(static_cast<UINT32>(SetupVariableIndex::Setup) == 0);
static_assert(static_cast<UINT32>(SetupVariableIndex::EngineSetup) == 5);
static_assert(static_cast<UINT32>(SetupVariableIndex::DriverOrder) == 23);
static_assert(static_cast<UINT32>(SetupVariableIndex::BoardOverclock) == 57);
static_assert(kSetupVariableCount > 57);  // the private values of the board's questions follow
static_assert(kSetupDataSectionGuid.Data1 == 0xFE612B72 && kSetupDataSectionGuid.Data4[7] == 0x71);
static_assert(sizeof(build_settings::kPasswordSalt) == build_settings::kPasswordSaltSize);
static_assert(build_settings::kPasswordDigestIterations > 0);
"""


@unittest.skipUnless(os.environ.get("FOYER_GENERATED_DIR"), "needs a build's generated folder")
class GeneratedHeaders(unittest.TestCase):
    def test_headers_compile_with_their_values(self):
        compiler = os.environ.get("CXX", "g++")
        with tempfile.TemporaryDirectory() as folder:
            source = Path(folder) / "generated.cpp"
            source.write_text(PROGRAM, encoding="utf-8")
            result = subprocess.run(
                [compiler, "-std=c++20", "-fsyntax-only", "-Wall", "-Wextra", "-Werror",
                 f"-I{ROOT}", f"-I{os.environ['FOYER_GENERATED_DIR']}", str(source)],
                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
