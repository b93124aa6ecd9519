"""A damaged "invalid.png" on the USB stick, the picture every failed load
falls back to, leaves the graphical setup usable: the board's sample page
opens at 1024 x 768 with all its rows of text, the arrow cursor from the
board's image package is drawn and follows the mouse, and keys still move
the focus."""

import unittest

from test_graphical_runtime import (ROWS, SCREEN, differs_from_page, focused_rows, row_box, start_on_sample_page,
                                    text_pixels)
from vmtest import settled_screen

# A PNG signature and a header chunk with a wrong CRC, then nothing.
DAMAGED_PNG = (b"\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR"
               b"\x00\x00\x00\x10\x00\x00\x00\x10\x08\x06\x00\x00\x00"
               b"\xde\xad\xbe\xef")
# The arrow's fill (resources/pictures/cursor_arrow.svg).
CURSOR_FILL = (0xF2, 0xF5, 0xF8)


def cursor_pixels(screen, x, y):
    """Pixels of the arrow's light fill just below and right of its tip."""
    region = screen.crop((x, y, x + 20, y + 24))
    return sum(1 for pixel in region.getdata()
               if all(abs(a - b) <= 12 for a, b in zip(pixel, CURSOR_FILL)))


class DamagedFallbackPicture(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.vm = start_on_sample_page(cls.__name__, stick_files={"invalid.png": DAMAGED_PNG})

    @classmethod
    def tearDownClass(cls):
        cls.vm.stop()

    def wait_for(self, label, condition):
        """The screen once `condition` holds and nothing is being drawn: the
        cursor's new place is drawn before its old one is restored."""
        return settled_screen(self.vm, condition, label=label)

    def test_the_page_and_the_cursor_are_drawn_and_answer(self):
        self.assertIn("Foyer: graphical setup at 1024x768", self.vm.trace())
        screen = self.wait_for("opened", lambda s: focused_rows(s) == [0])
        self.assertEqual(screen.size, SCREEN)
        for i in range(ROWS):
            left, top, right, bottom = row_box(i)
            self.assertGreater(text_pixels(screen, (left + 8, top, right, bottom)), 150, i)

        for x, y in [(120, 90), (780, 660)]:
            self.vm.mouse_move(x, y, SCREEN)
            screen = self.wait_for(f"cursor-{x}-{y}", lambda s: cursor_pixels(s, x, y) > 30)
            self.assertGreater(cursor_pixels(screen, x, y), 30, (x, y))
        self.assertEqual(differs_from_page(screen, (120, 90, 152, 122)), 0, "left its old place")

        self.vm.key("Down")
        screen = self.wait_for("focus-moved", lambda s: focused_rows(s) == [1])
        self.assertEqual(focused_rows(screen), [1])
        self.assertTrue(self.vm.running())


if __name__ == "__main__":
    unittest.main()
