"""The build-settings compiler: the values that reach the header, and the
settings that stop a build."""

import re
import sys
import tempfile
import tomllib
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "build_settings"))

import compile_build_settings  # noqa: E402

UPDATE = ('[update]\nprivate_update_host = "update.example.com"\npublic_download_host = "download.example.com"\n'
          'index_host = "index.example.com"\nfallback_resolver = "192.0.2.53"\n')
BOARD = ('[board]\nmodel_name = "EXAMPLE BOARD"\nversion_major = "12"\nversion_minor = "3a"\nsetup_resolution = "1920x1080"\n'
         'secure_erase_password = "Erase#1"\n')
FLASH = ('[flash]\nsection_extraction_guids = ["A31280AD-481E-41B6-95E8-127F4C984779"]\n'
         'trusted_driver_digests = ["' + "ab" * 32 + '"]\nconsole_lock_password = "Abcdefghij1"\n')
# SHA-256 of "abc", the standard's own example.
ABC_SHA256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"
SALT = "00112233445566778899aabbccddeeff0123456789abcdef fedcba9876543210".replace(" ", "")


def compile_text(text):
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "build_settings.toml"
        path.write_text(text, encoding="utf-8")
        return compile_build_settings.compile_settings(path)


def header_salt(header):
    body = re.search(r"kPasswordSalt\[kPasswordSaltSize\] = \{(.*?)\};", header, re.DOTALL).group(1)
    return bytes(int(x, 16) for x in re.findall(r"0x([0-9A-F]{2})", body))


class BuildSettings(unittest.TestCase):
    def test_values_reach_the_header(self):
        header = compile_text(f'[password]\nsalt = "{SALT}"\ndigest_iterations = 4096\n' + UPDATE + BOARD + FLASH)
        self.assertEqual(header_salt(header).hex(), SALT)
        self.assertIn("kPasswordDigestIterations = 4096;", header)
        self.assertIn('kPrivateUpdateHost = "update.example.com";', header)
        self.assertIn("kFallbackResolver[4] = {192, 0, 2, 53};", header)
        self.assertIn('kBoardModelName = "EXAMPLE BOARD";', header)
        self.assertIn('kBiosVersionMinor = "3a";', header)
        self.assertIn("kSetupScreenWidth = 1920;", header)
        self.assertIn("kSetupScreenHeight = 1080;", header)
        self.assertIn('kSecureErasePassword[] = "Erase#1";', header)
        self.assertIn("{0xA31280AD, 0x481E, 0x41B6, {0x95, 0xE8, 0x12, 0x7F, 0x4C, 0x98, 0x47, 0x79}},", header)
        self.assertIn("std::array<std::array<UINT8, 32>, 1> kTrustedFlashDrivers", header)
        self.assertIn("{" + ", ".join(["0xAB"] * 32) + "},", header)
        self.assertIn('kConsoleLockPassword[] = u"Abcdefghij1";', header)

    def test_built_drivers_source_holds_each_drivers_digest(self):
        with tempfile.TemporaryDirectory() as folder:
            driver = Path(folder) / "driver.efi"
            driver.write_bytes(b"abc")
            source = Path(folder) / "built.cpp"
            self.assertEqual(compile_build_settings.main(["--built-drivers", str(source), "--driver", str(driver)]), 0)
            text = source.read_text(encoding="utf-8")
        digest = bytes.fromhex(ABC_SHA256)
        self.assertIn("std::array<FlashDriverDigest, 1> kBuiltDrivers", text)
        self.assertIn("{" + ", ".join(f"0x{b:02X}" for b in digest) + "},", text)

    def test_the_documented_file_compiles(self):
        path = ROOT / "resources" / "build_settings.toml"
        with open(path, "rb") as source:
            settings = tomllib.load(source)
        header = compile_build_settings.compile_settings(path)
        self.assertEqual(header_salt(header), bytes.fromhex(settings["password"]["salt"]))

    def test_faulty_settings_stop_the_build(self):
        cases = [
            ("short salt", f'[password]\nsalt = "{SALT[:62]}"\ndigest_iterations = 1\n', "64 hexadecimal"),
            ("not hexadecimal", f'[password]\nsalt = "{"g" * 64}"\ndigest_iterations = 1\n', "64 hexadecimal"),
            ("all-zero salt", f'[password]\nsalt = "{"0" * 64}"\ndigest_iterations = 1\n', "too regular"),
            ("zero iterations", f'[password]\nsalt = "{SALT}"\ndigest_iterations = 0\n', "digest_iterations"),
            ("boolean iterations", f'[password]\nsalt = "{SALT}"\ndigest_iterations = true\n', "digest_iterations"),
            ("missing setting", f'[password]\nsalt = "{SALT}"\n', "missing setting"),
            ("unknown setting", f'[password]\nsalt = "{SALT}"\ndigest_iterations = 1\npepper = 1\n', "pepper"),
            ("unknown section", f'[password]\nsalt = "{SALT}"\ndigest_iterations = 1\n[colour]\n', "[colour]"),
            ("missing section", "", "missing section [password]"),
        ]
        password = f'[password]\nsalt = "{SALT}"\ndigest_iterations = 1\n'
        cases = [(label, text + UPDATE + BOARD + FLASH if text else text, message)
                 for label, text, message in cases] + [
            ("missing update section", password + BOARD + FLASH, "missing section [update]"),
            ("long label", password + UPDATE.replace("update.example", "u" * 32 + ".example") + BOARD + FLASH, "label"),
            ("empty label", password + UPDATE.replace("index.example", "index..example") + BOARD + FLASH, "label"),
            ("single label", password + UPDATE.replace('"index.example.com"', '"localhost"') + BOARD + FLASH, "two labels"),
            ("resolver octet", password + UPDATE.replace("192.0.2.53", "192.0.2.256") + BOARD + FLASH, "dotted IPv4"),
            ("resolver zero", password + UPDATE.replace("192.0.2.53", "0.0.0.0") + BOARD + FLASH, "unicast"),
            ("missing board section", password + UPDATE + FLASH, "missing section [board]"),
            ("missing flash section", password + UPDATE + BOARD, "missing section [flash]"),
            ("bad extraction GUID", password + UPDATE + BOARD + FLASH.replace("A31280AD-", "A31280AD"), "not a GUID"),
            ("repeated GUID", password + UPDATE + BOARD + FLASH.replace(
                '"A31280AD-481E-41B6-95E8-127F4C984779"',
                '"A31280AD-481E-41B6-95E8-127F4C984779", "a31280ad-481e-41b6-95e8-127f4c984779"'), "twice"),
            ("short digest", password + UPDATE + BOARD + FLASH.replace("ab" * 32, "ab" * 31), "SHA-256"),
            ("short lock password", password + UPDATE + BOARD + FLASH.replace("Abcdefghij1", "Abc"), "lock_password"),
            ("long model", password + UPDATE + BOARD.replace("EXAMPLE BOARD", "M" * 49) + FLASH, "model_name"),
            ("blank model", password + UPDATE + BOARD.replace("EXAMPLE BOARD", " EXAMPLE") + FLASH, "model_name"),
            ("model not ASCII", password + UPDATE + BOARD.replace("EXAMPLE BOARD", "EXAMPLE\u00c9") + FLASH, "model_name"),
            ("version part", password + UPDATE + BOARD.replace('"3a"', '"3.1"') + FLASH, "version_minor"),
            ("resolution not offered", password + UPDATE + BOARD.replace("1920x1080", "1280x720") + FLASH,
             "setup_resolution"),
            ("resolution as a number", password + UPDATE + BOARD.replace('"1920x1080"', "1024") + FLASH,
             "setup_resolution"),
            ("erase password with a blank", password + UPDATE + BOARD.replace("Erase#1", "Erase 1") + FLASH,
             "secure_erase_password"),
            ("long erase password", password + UPDATE + BOARD.replace("Erase#1", "Erase#12") + FLASH,
             "secure_erase_password"),
            ("empty version", password + UPDATE + BOARD.replace('"12"', '""') + FLASH, "version_major"),
        ]
        for label, text, message in cases:
            with self.subTest(label):
                with self.assertRaises(compile_build_settings.BuildSettingsError) as caught:
                    compile_text(text)
                self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
