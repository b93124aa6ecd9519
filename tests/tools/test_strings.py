"""The string compiler: package format, the checks that stop a build, and
the engine's own string sources."""

import contextlib
import io
import os
import re
import sys
import tempfile
import unittest
import uuid
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "strings"))
sys.path.insert(0, str(Path(__file__).resolve().parent))

import board_translations  # noqa: E402
import compile_strings  # noqa: E402
import hii_reader  # noqa: E402

PACKAGE_TYPE_STRINGS = 0x04
PACKAGE_TYPE_END = 0xDF


def write_folder(folder, languages):
    """languages: list of (code, file text); the order is the manifest's."""
    folder = Path(folder)
    (folder / "languages.txt").write_text("\n".join(code for code, _ in languages) + "\n", encoding="ascii")
    for code, text in languages:
        if text is not None:
            (folder / f"{code}.strings").write_text(text, encoding="utf-8")


def compile_texts(languages):
    with tempfile.TemporaryDirectory() as folder:
        write_folder(folder, languages)
        return compile_strings.compile_folder(folder)


def read_strings(package_list):
    guid, packages = hii_reader.read_package_list(package_list)
    self_check = [kind for kind, _ in packages]
    assert self_check[-1] == PACKAGE_TYPE_END, self_check
    strings = [hii_reader.read_string_package(p) for kind, p in packages if kind == PACKAGE_TYPE_STRINGS]
    return guid, self_check, strings


ENGLISH = """\
# a comment, then a blank line

1 LANGUAGE_NAME "English"
2 GREETING "Hello \\"%s\\"\\n"
5 COUNT "%d of %d"
300 FAR_AWAY "Far"
65535 LAST "\\u00e9t\\u00E9"
"""


class PackageFormat(unittest.TestCase):
    def test_gaps_escapes_and_languages_read_back(self):
        french = ('1 LANGUAGE_NAME "Français"\n2 GREETING "Salut « %s »\\n"\n'
                  '5 COUNT "%d sur %d"\n300 FAR_AWAY "Loin"\n65535 LAST "été"\n')
        package, header = compile_texts([("en-US", ENGLISH), ("fr-FR", french)])
        guid, kinds, strings = read_strings(package)

        self.assertEqual(guid, uuid.UUID("68D00AA5-FC58-4E63-AE1F-A415D82AAE4E"))
        self.assertEqual(kinds, [PACKAGE_TYPE_STRINGS, PACKAGE_TYPE_STRINGS, PACKAGE_TYPE_END])
        self.assertEqual([s.language for s in strings], ["en-US", "fr-FR"])
        self.assertEqual([s.language_name_id for s in strings], [1, 1])
        self.assertEqual(strings[0].strings, {
            1: "English", 2: 'Hello "%s"\n', 5: "%d of %d", 300: "Far", 65535: "été"})
        self.assertEqual(strings[1].strings, {
            1: "Français", 2: "Salut « %s »\n", 5: "%d sur %d", 300: "Loin", 65535: "été"})
        self.assertIn("enum class EngineString : EFI_STRING_ID {", header)
        for entry in ["LanguageName = 1,", "Greeting = 2,", "Count = 5,", "FarAway = 300,", "Last = 65535,"]:
            self.assertIn(entry, header)

    def test_build_stops_on_faulty_sources(self):
        good_fr = '1 LANGUAGE_NAME "Français"\n3 TITLE "Titre %04x"\n4 LINE "%s : %d"\n'
        english = '1 LANGUAGE_NAME "English"\n3 TITLE "Title %04x"\n4 LINE "%s: %d"\n'
        cases = [
            ("missing in a language", english, '1 LANGUAGE_NAME "F"\n3 TITLE "T %04x"\n', "missing string 4 LINE"),
            ("id English lacks", english, good_fr + '9 EXTRA "x"\n', "id 9 is not defined in en-US"),
            ("placeholders swapped", english, good_fr.replace("%s : %d", "%d : %s"),
             "fr-FR.strings:3: id 4 LINE: placeholders ['%d', '%s'] differ from ['%s', '%d']"),
            ("placeholder width differs", english, good_fr.replace("%04x", "%x"), "placeholders"),
            ("placeholder missing", english, good_fr.replace("%s : %d", "%s"), "placeholders"),
            ("name differs", english, good_fr.replace("TITLE", "HEADING"), "is TITLE in en-US"),
            ("duplicated id", english + '4 AGAIN "x"\n', good_fr, "id 4 already defined"),
            ("duplicated name", english + '7 LINE "x"\n', good_fr, "name LINE already defined"),
            ("same enum name", english + '7 LINE4 "x"\n8 LINE_4 "y"\n', good_fr, "same enum name"),
            ("no language name", english.replace('1 LANGUAGE_NAME "English"\n', ""), good_fr, "string 1"),
            ("id zero", english + '0 ZERO "x"\n', good_fr, "outside 1-65535"),
            ("id too large", english + '70000 BIG "x"\n', good_fr, "outside 1-65535"),
            ("outside UCS-2", english + '8 EMOJI "\U0001F600"\n', good_fr, "outside UCS-2"),
            ("bad escape", english + '8 ESC "a\\qb"\n', good_fr, "unknown escape"),
            ("loose quote", english + '8 Q "a"b"\n', good_fr, "unescaped quote"),
            ("lower-case name", english + '8 lower "x"\n', good_fr, "expected <id> <NAME>"),
            ("missing file", english, None, "missing strings file"),
        ]
        for label, en, fr, message in cases:
            with self.subTest(label):
                with self.assertRaises(compile_strings.StringsError) as caught:
                    compile_texts([("en-US", en), ("fr-FR", fr)])
                self.assertIn(message, str(caught.exception))

    def test_error_names_file_and_line(self):
        english = '1 LANGUAGE_NAME "English"\n\n2 A "x"\n2 B "y"\n'
        with self.assertRaises(compile_strings.StringsError) as caught:
            compile_texts([("en-US", english)])
        self.assertRegex(str(caught.exception), r"en-US\.strings:4: id 2 already defined on line 3")

    def test_command_line_fails_without_writing(self):
        with tempfile.TemporaryDirectory() as folder:
            write_folder(folder, [("en-US", '1 LANGUAGE_NAME "English"\n1 AGAIN "x"\n')])
            package = Path(folder) / "out.hpk"
            errors = io.StringIO()
            with contextlib.redirect_stderr(errors):
                status = compile_strings.main([folder, "--package", str(package), "--header", str(Path(folder) / "h.h")])
            self.assertEqual(status, 1)
            self.assertIn("en-US.strings:2", errors.getvalue())
            self.assertFalse(package.exists())


class EngineStrings(unittest.TestCase):
    """The engine's own sources: the languages of its table, and the
    templates that the engine formats with fixed arguments."""

    @classmethod
    def setUpClass(cls):
        package, cls.header = compile_strings.compile_folder(ROOT / "resources" / "strings")
        _, _, cls.packages = read_strings(package)

    def test_nine_languages_in_table_order(self):
        self.assertEqual([p.language for p in self.packages],
                         ["en-US", "fr-FR", "zh-Hant", "zh-Hans", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"])
        names = [p.strings[1] for p in self.packages]
        self.assertEqual(len(set(names)), 9, names)

    def test_title_and_version_templates(self):
        for package in self.packages:
            with self.subTest(package.language):
                placeholders = lambda text: re.findall(r"%[0-9]*[a-z]", text)
                self.assertEqual(placeholders(package.strings[3]), ["%04x"])
                self.assertEqual(placeholders(package.strings[4]), ["%x", "%02x", "%04x", "%04x"])
        self.assertIn("SetupTitle = 3,", self.header)
        self.assertIn("VersionLine = 4,", self.header)


class BoardTranslations(unittest.TestCase):
    """The board's form texts in the languages after English."""

    ENGINE = [("en-US", '1 LANGUAGE_NAME "English"\n'), ("de-DE", '1 LANGUAGE_NAME "Deutsch"\n'),
              ("ru-RU", '1 LANGUAGE_NAME "\\u0420\\u0443\\u0441"\n')]

    def translate(self, german, russian, untranslated=None):
        with tempfile.TemporaryDirectory() as engine, tempfile.TemporaryDirectory() as board:
            write_folder(engine, self.ENGINE)
            for code, text in [("de-DE", german), ("ru-RU", russian)]:
                if text is not None:
                    (Path(board) / f"{code}.strings").write_text(text, encoding="utf-8")
            kept_path = Path(board) / "untranslated.txt"
            if untranslated is not None:
                kept_path.write_text(untranslated, encoding="utf-8")
            languages = board_translations.read_translations(engine, board)
            kept = board_translations.parse_untranslated(kept_path, languages)
            return board_translations.table_text(languages, kept)

    def test_table_holds_every_row_with_its_line(self):
        table = self.translate('# tabs\n"Main" "Hauptmen\u00fc"\n"Fan \\"%d\\"" "L\u00fcfter \\"%d\\""\n',
                               '"Main" "\u0413\u043b\u0430\u0432\u043d\u0430\u044f"\n"Fan \\"%d\\"" "\\u0412 %d"\n')
        self.assertIn('{"de-DE", u"Deutsch"},', table)
        self.assertIn('{"ru-RU", u"\\u0420\\u0443\\u0441"},', table)
        self.assertIn('{"de-DE", u"Main", u"Hauptmen\\u00FC", "de-DE.strings:2"},', table)
        self.assertIn('{"de-DE", u"Fan \\"%d\\"", u"L\\u00FCfter \\"%d\\"", "de-DE.strings:3"},', table)
        self.assertIn('{"ru-RU", u"Main", u"\\u0413\\u043B\\u0430\\u0432\\u043D\\u0430\\u044F", '
                      '"ru-RU.strings:1"},', table)
        self.assertIn('{"ru-RU", u"Fan \\"%d\\"", u"\\u0412 %d", "ru-RU.strings:2"},', table)

    def test_untranslated_texts_are_listed_with_their_lines(self):
        table = self.translate('"Main" "M"\n', '"Main" "M"\n', '# names\n"AHCI"\n\n"DDR4-3200"\n')
        self.assertIn('{u"AHCI", "untranslated.txt:2"},', table)
        self.assertIn('{u"DDR4-3200", "untranslated.txt:4"},', table)

    def test_build_stops_on_faulty_translations(self):
        good = '"Main" "M"\n"Fan %d" "F %d"\n'
        cases = [
            ("missing in one language", good, '"Main" "M"\n', r'ru-RU\.strings: missing translation of "Fan %d"'),
            ("placeholder dropped", good.replace("F %d", "F"), good, r'de-DE\.strings:2: "Fan %d": placeholders'),
            ("placeholder changed", good, good.replace("F %d", "F %s"), r'ru-RU\.strings:2: "Fan %d": placeholders'),
            ("translated twice", good + '"Main" "N"\n', good, r'de-DE\.strings:3: "Main" already translated'),
            ("not a pair", good + '"Main"\n', good, r"de-DE\.strings:3: expected"),
            ("file missing", good, None, r"ru-RU\.strings: missing translations file"),
        ]
        for label, german, russian, message in cases:
            with self.subTest(label):
                with self.assertRaises(compile_strings.StringsError) as caught:
                    self.translate(german, russian)
                self.assertRegex(str(caught.exception), message)
        kept_cases = [
            ("listed twice", '"RAID"\n"RAID"\n', r'untranslated\.txt:2: "RAID" already listed on .*:1'),
            ("listed and translated", '"Main"\n', r'untranslated\.txt:1: "Main" is translated on .*de-DE\.strings:1'),
            ("not one text", '"RAID" "x"\n', r'untranslated\.txt:1: expected "<text>"'),
        ]
        for label, kept, message in kept_cases:
            with self.subTest(label):
                with self.assertRaises(compile_strings.StringsError) as caught:
                    self.translate(good, good, kept)
                self.assertRegex(str(caught.exception), message)


class BoardFormsPackage(unittest.TestCase):
    """The board's built package list carries each translation under every
    id of its English text, in the engine's languages."""

    TABS = ["My Favorite", "Main", "OC Tweaker", "Advanced", "Tool", "H/W Monitor", "Security", "Boot"]

    @classmethod
    def setUpClass(cls):
        path = os.environ.get("FOYER_BOARD_FORMS")
        if not path:
            raise unittest.SkipTest("FOYER_BOARD_FORMS names no built package list")
        _, _, cls.packages = read_strings(Path(path).read_bytes())
        cls.translations = board_translations.read_translations(ROOT / "resources" / "strings",
                                                                ROOT / "reference_board" / "setup_forms" / "strings")

    def test_languages_follow_the_engine(self):
        self.assertEqual([p.language for p in self.packages],
                         ["en-US", "fr-FR", "zh-Hant", "zh-Hans", "ja-JP", "de-DE", "es-ES", "ru-RU", "ko-KR"])

    def test_every_tab_is_translated_in_every_language(self):
        english = self.packages[0].strings
        by_language = {p.language: p.strings for p in self.packages}
        for code, _, rows in self.translations:
            for tab in self.TABS:
                with self.subTest(language=code, tab=tab):
                    self.assertIn(tab, rows)
            for text, row in rows.items():
                ids = [i for i, t in english.items() if t == text]
                with self.subTest(language=code, text=text):
                    self.assertTrue(ids)
                    for string_id in ids:
                        self.assertEqual(by_language[code][string_id], row.text)


if __name__ == "__main__":
    unittest.main()
