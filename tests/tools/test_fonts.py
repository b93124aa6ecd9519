"""The setup face's cut: every character of every string the setup can show
must be in the cut face, or the build stops naming the file and string."""

import contextlib
import io
import shutil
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
import make_font  # noqa: E402

# The fixture face draws printable ASCII and "é", nothing else.
FACE_CHARACTERS = [chr(c) for c in range(0x20, 0x7F)] + ["é"]


def write_face(path):
    names = [".notdef"] + [f"g{ord(c):04X}" for c in FACE_CHARACTERS]
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap({ord(c): f"g{ord(c):04X}" for c in FACE_CHARACTERS})
    pen = TTGlyphPen(None)
    pen.moveTo((0, 0))
    pen.lineTo((0, 500))
    pen.lineTo((400, 0))
    pen.closePath()
    box = pen.glyph()
    builder.setupGlyf({name: box for name in names})
    builder.setupHorizontalMetrics({name: (500, 0) for name in names})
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


if __name__ == "__main__":
    unittest.main()
