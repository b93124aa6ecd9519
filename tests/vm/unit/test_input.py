"""Key names, typed text and pointer positions as the monitor receives them."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..",
                                "tools", "vm"))
from vmlib import keys  # noqa: E402


class KeyNames(unittest.TestCase):
    def test_names_people_write_become_qcodes(self):
        cases = {
            "F2": ["f2"], "f12": ["f12"], "Enter": ["ret"], "Esc": ["esc"],
            "Up": ["up"], "PageDown": ["pgdn"], "a": ["a"], "7": ["7"],
            "Space": ["spc"], "-": ["minus"],
            "ctrl-alt-delete": ["ctrl", "alt", "delete"],
            "shift-Tab": ["shift", "tab"],
        }
        for name, expected in cases.items():
            with self.subTest(name):
                self.assertEqual(keys.chord(name), expected)

    def test_unknown_names_are_refused(self):
        for name in ("F13", "Ente", "", "ctrl-", "é"):
            with self.subTest(name):
                with self.assertRaises(ValueError):
                    keys.chord(name)

    def test_text_is_typed_with_shift_where_a_us_keyboard_needs_it(self):
        self.assertEqual(keys.text_chords("aZ1!:/ \n"), [
            ["a"], ["shift", "z"], ["1"], ["shift", "1"],
            ["shift", "semicolon"], ["slash"], ["spc"], ["ret"]])
        with self.assertRaises(ValueError):
            keys.text_chords("café")


class PointerPositions(unittest.TestCase):
    def test_every_pixel_maps_back_to_itself(self):
        # A guest may scale the tablet's axis back by 0x7FFF or by 0x8000;
        # either way, rounding down, it must land on the pixel aimed at.
        for extent in (600, 768, 800, 1024, 1280):
            for pixel in range(extent):
                value = keys.abs_axis(pixel, extent)
                self.assertLessEqual(value, keys.ABS_MAX)
                self.assertEqual(value * extent // 0x7FFF, pixel)
                self.assertEqual(value * extent // 0x8000, pixel)

    def test_pixels_off_the_screen_are_refused(self):
        for pixel in (-1, 1024):
            with self.assertRaises(ValueError):
                keys.abs_axis(pixel, 1024)


if __name__ == "__main__":
    unittest.main()
