"""The setup face's cut: every character of every string the setup can show
must be in the cut face, or the build stops naming the file and string."""

import contextlib
import io
import shutil
import struct
import sys
import tempfile
import unittest
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "fonts"))
sys.path.insert(0, str(ROOT / "tools" / "strings"))

import compile_strings  # noqa: E402
import make_console_font  # noqa: E402
import make_font  # noqa: E402

# The fixture face draws printable ASCII, "é" and "一", nothing else. Every
# glyph is a triangle but "一", a full-width bar across the middle.
BAR = "\u4E00"
FACE_CHARACTERS = [chr(c) for c in range(0x20, 0x7F)] + ["é", BAR]


def outline(points):
    pen = TTGlyphPen(None)
    pen.moveTo(points[0])
    for point in points[1:]:
        pen.lineTo(point)
    pen.closePath()
    return pen.glyph()


def write_face(path, quote_advance=None, units=1000):
    """The fixture face; with quote_advance it also draws "’", a small
    triangle of that advance."""
    characters = FACE_CHARACTERS + (["’"] if quote_advance is not None else [])
    names = [".notdef"] + [f"g{ord(c):04X}" for c in characters]
    builder = FontBuilder(units, isTTF=True)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap({ord(c): f"g{ord(c):04X}" for c in characters})
    glyphs = {name: outline([(0, 0), (0, 500), (400, 0)]) for name in names}
    glyphs[f"g{ord(BAR):04X}"] = outline([(0, 250), (0, 400), (1000, 400), (1000, 250)])
    metrics = {name: (500, 0) for name in names}
    metrics[f"g{ord(BAR):04X}"] = (1000, 0)
    if quote_advance is not None:
        glyphs["g2019"] = outline([(20, 500), (60, 700), (100, 500)])
        metrics["g2019"] = (quote_advance, 20)
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": "Fixture", "styleName": "Regular"})
    builder.setupOS2()
    builder.setupPost()
    builder.save(str(path))


ENGLISH = '1 LANGUAGE_NAME "English"\n2 SAVE "Save"\n3 COUNT "%d left"\n'
FRENCH = '1 LANGUAGE_NAME "Fran\\u00e7ais"\n2 SAVE "Enregistrer"\n3 COUNT "%d restant"\n'


class SetupFace(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        self.face = self.folder / "face.ttf"
        write_face(self.face)
        self.engine = self.folder / "engine"
        self.board = self.folder / "board"
        self.engine.mkdir()
        self.board.mkdir()
        self.out = self.folder / "setup.ttf"

    def tearDown(self):
        shutil.rmtree(self.folder)

    def run_tool(self, *extra):
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors):
            status = make_font.main(["setup", str(self.face), str(self.out), "--strings", str(self.engine),
                                     "--strings", str(self.board), *extra])
        return status, errors.getvalue()

    def test_strings_the_face_draws_give_a_face_with_them(self):
        (self.engine / "en-US.strings").write_text(ENGLISH, encoding="utf-8")
        (self.engine / "fr-FR.strings").write_text(FRENCH.replace("\\u00e7", "e"), encoding="utf-8")
        (self.board / "fr-FR.strings").write_text('"Main" "R\\u00e9glages"\n', encoding="utf-8")
        status, errors = self.run_tool()
        self.assertEqual((status, errors), (0, ""))
        cmap = TTFont(str(self.out)).getBestCmap()
        for c in "Enregistr%d Réglages":
            self.assertIn(ord(c), cmap, c)

    def test_the_single_quotes_come_from_the_latin_face(self):
        (self.engine / "en-US.strings").write_text('1 LANGUAGE_NAME "English"\n2 HELP "fan\\u2019s"\n',
                                                   encoding="utf-8")
        write_face(self.face, quote_advance=1000)
        latin = self.folder / "latin.ttf"
        write_face(latin, quote_advance=230)
        status, errors = self.run_tool("--latin-quotes", str(latin))
        self.assertEqual((status, errors), (0, ""))
        cut = TTFont(str(self.out))
        name = cut.getBestCmap()[0x2019]
        self.assertEqual(cut["hmtx"][name], (230, 20))
        self.assertEqual(cut["hmtx"][cut.getBestCmap()[ord(BAR)]], (1000, 0), "the rest stays")

        write_face(latin, quote_advance=230, units=2048)
        status, errors = self.run_tool("--latin-quotes", str(latin))
        self.assertEqual(status, 1)
        self.assertIn("2048 units per em", errors)
        self.assertFalse(self.out.exists())

    def test_a_character_the_face_lacks_stops_the_build_naming_file_and_string(self):
        package = self.folder / "board.hpk"
        board_package, _ = self.compiled_package('1 LANGUAGE_NAME "English"\n7 TEMPERATURE "CPU 40\\u2103"\n')
        package.write_bytes(board_package)
        cases = [
            # (label, engine French, board French, package list, expected message)
            ("ç in an engine string", FRENCH, None, None, r"fr-FR\.strings:1: id 1 LANGUAGE_NAME: the font lacks U\+00E7"),
            ("ideograph in a board translation", FRENCH.replace("\\u00e7", "c"), '"Main"  "\\u4E3B"\n', None,
             r'board/fr-FR\.strings:1: "Main": the font lacks U\+4E3B'),
            ("two missing in one string", '1 LANGUAGE_NAME "\\u65E5\\u672C"\n2 SAVE "x"\n3 COUNT "%d"\n', None, None,
             r"id 1 LANGUAGE_NAME: the font lacks U\+65E5 U\+672C"),
            ("sign in a package string", FRENCH.replace("\\u00e7", "c"), None, package,
             r"board\.hpk \(en-US\): string 7: the font lacks U\+2103"),
        ]
        for label, french, board, package_path, message in cases:
            with self.subTest(label):
                (self.engine / "en-US.strings").write_text(ENGLISH, encoding="utf-8")
                (self.engine / "fr-FR.strings").write_text(french, encoding="utf-8")
                board_file = self.board / "fr-FR.strings"
                board_file.write_text(board or "", encoding="utf-8")
                extra = ["--package", str(package_path)] if package_path else []
                status, errors = self.run_tool(*extra)
                self.assertEqual(status, 1)
                self.assertRegex(errors, message)
                self.assertFalse(self.out.exists(), "a failed cut leaves no face behind")

    def compiled_package(self, english):
        with tempfile.TemporaryDirectory() as folder:
            (Path(folder) / "languages.txt").write_text("en-US\n", encoding="ascii")
            (Path(folder) / "en-US.strings").write_text(english, encoding="utf-8")
            return compile_strings.compile_folder(folder)


class ConsoleFont(unittest.TestCase):
    """The console glyphs of the engine's texts past ASCII, as one HII
    simple font package."""

    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        self.face = self.folder / "face.ttf"
        write_face(self.face)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def build(self, french):
        (self.folder / "languages.txt").write_text("en-US\nfr-FR\n", encoding="ascii")
        (self.folder / "en-US.strings").write_text('1 LANGUAGE_NAME "English"\n2 BAR "bar"\n', encoding="utf-8")
        (self.folder / "fr-FR.strings").write_text(french, encoding="utf-8")
        return make_console_font.package(self.face, make_console_font.wanted_characters(self.folder))

    @staticmethod
    def read(package):
        """(narrow {code: (attributes, rows)}, wide {code: (attributes, rows)}),
        read by the layout of UEFI's simple font package."""
        header, narrow_count, wide_count = struct.unpack_from("<IHH", package)
        assert header >> 24 == 0x07 and header & 0xFFFFFF == len(package), hex(header)
        at, narrow, wide = 8, {}, {}
        for _ in range(narrow_count):
            code, attributes = struct.unpack_from("<HB", package, at)
            narrow[code] = (attributes, list(package[at + 3:at + 22]))
            at += 22
        for _ in range(wide_count):
            code, attributes = struct.unpack_from("<HB", package, at)
            left, right = package[at + 3:at + 22], package[at + 22:at + 41]
            wide[code] = (attributes, [a << 8 | b for a, b in zip(left, right)])
            at += 44
        assert at == len(package)
        return narrow, wide

    def test_narrow_and_wide_glyphs_of_the_texts_past_ascii(self):
        narrow, wide = self.read(self.build('1 LANGUAGE_NAME "caf\u00e9 \u4E00"\n2 BAR "\u4E00\u4E00"\n'))
        self.assertEqual(list(narrow), [0xE9])
        self.assertEqual(list(wide), [0x4E00])
        attributes, rows = narrow[0xE9]
        self.assertEqual(attributes, 0)
        self.assertGreater(sum(bin(row).count("1") for row in rows), 10)
        attributes, rows = wide[0x4E00]
        self.assertEqual(attributes, 0x02)
        inked = [y for y, row in enumerate(rows) if row]
        # A bar: a few adjacent rows, each inked across both halves of the cell.
        self.assertTrue(1 <= len(inked) <= 4, inked)
        self.assertEqual(inked, list(range(inked[0], inked[-1] + 1)))
        for y in inked:
            self.assertGreaterEqual(bin(rows[y]).count("1"), 14, f"{rows[y]:016b}")

    def test_a_character_the_face_lacks_names_its_string(self):
        with self.assertRaises(make_console_font.ConsoleFontError) as caught:
            self.build('1 LANGUAGE_NAME "Fran\u00e7ais"\n2 BAR "x"\n')
        self.assertRegex(str(caught.exception), r"fr-FR\.strings:1: id 1 LANGUAGE_NAME: the face lacks U\+00E7")

    def test_the_list_carries_the_package_before_its_end(self):
        package = self.build('1 LANGUAGE_NAME "\u00e9"\n2 BAR "b"\n')
        listed, _ = compile_strings.compile_folder(self.folder, [package])
        kinds = []
        at = 20
        while at < len(listed):
            header = struct.unpack_from("<I", listed, at)[0]
            kinds.append(header >> 24)
            if header >> 24 == 0x07:
                self.assertEqual(listed[at:at + len(package)], package)
            at += header & 0xFFFFFF
        self.assertEqual(kinds, [0x04, 0x04, 0x07, 0xDF])


if __name__ == "__main__":
    unittest.main()
