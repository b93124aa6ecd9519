"""The graphical runtime on the board's sample page: the setup entered with
F2 at POST opens the graphical screen at 1024x768, the cursor follows the
mouse, the arrow keys and Tab move the focus among the page's rows, and the
rows show text in Latin, Cyrillic, Chinese, Japanese and Korean.

The sample page opens in place of the setup pages when the board's variable
"FoyerSamplePage" is present; the test writes it into the store before the
machine starts. Screenshots stay in out/vm/GraphicalRuntime/."""

import os
import shutil
import time
import unittest

from vmtest import BOOT_TIMEOUT, BOARD_EFI, Vm, require
from vmlib.machine import OVMF_VARS

SAMPLE_PAGE = ("FoyerSamplePage", "b3f1d6a2-5c47-4e8b-9a1d-6e2f0c7b4d19")
SCREEN = (1024, 768)
SCRIPTS = ["Latin", "Cyrillic", "Chinese", "Japanese", "Korean"]

# The sample page's geometry and colours (board/sample_page).
PAGE = (0x0F, 0x13, 0x18)
FIELD = (0x28, 0x33, 0x3F)
FOCUSED = (0x17, 0x43, 0x3E)
CARD_WIDTH, TITLE_HEIGHT, ROW_HEIGHT, ROW_GAP, MARGIN = 560, 56, 48, 8, 24
ROWS = 5
CARD_HEIGHT = TITLE_HEIGHT + ROWS * (ROW_HEIGHT + ROW_GAP) + MARGIN
CARD_LEFT = (SCREEN[0] - CARD_WIDTH) // 2
CARD_TOP = (SCREEN[1] - CARD_HEIGHT) // 2
ROW_LEFT = CARD_LEFT + MARGIN
ROW_WIDTH = CARD_WIDTH - 2 * MARGIN

CLOSE = 10
SETTLE = 15.0


def row_box(index):
    top = CARD_TOP + TITLE_HEIGHT + index * (ROW_HEIGHT + ROW_GAP)
    return (ROW_LEFT, top, ROW_LEFT + ROW_WIDTH, top + ROW_HEIGHT)


def near(pixel, colour):
    return all(abs(a - b) <= CLOSE for a, b in zip(pixel, colour))


def focused_rows(screen):
    """The rows whose field shows the focus colour (read at the row's left
    end, where no text is drawn)."""
    return [i for i in range(ROWS)
            if near(screen.getpixel((row_box(i)[0] + 4, row_box(i)[1] + 4)),
                    FOCUSED)]


def text_pixels(screen, box):
    """Pixels of the box much lighter than any field colour: the glyphs."""
    region = screen.crop(box).convert("L")
    return sum(1 for value in region.getdata() if value > 150)


def differs_from_page(screen, box):
    """Pixels of the box that are not the page's colour."""
    region = screen.crop(box)
    return sum(1 for pixel in region.getdata() if not near(pixel, PAGE))


def start_on_sample_page(name, **options):
    """A machine of the given options whose setup opens on the board's
    sample page, started, with F2 pressed at POST until the page shows."""
    require(BOARD_EFI)
    vm = Vm(name=name, kernel=BOARD_EFI, fresh_vars=False, **options)
    os.makedirs(vm.folder, exist_ok=True)
    shutil.copyfile(OVMF_VARS, vm.vars_path)
    vm.set_variable(*SAMPLE_PAGE, b"\x01")
    vm.start()
    vm.wait_for_trace("Foyer: console complete", BOOT_TIMEOUT)
    deadline = time.monotonic() + BOOT_TIMEOUT
    while "Foyer: sample page shown" not in vm.trace():
        if time.monotonic() > deadline:
            raise TimeoutError("the sample page was not shown:\n"
                               + vm.trace()[-2000:])
        vm.key("F2")
        time.sleep(0.5)
    return vm


class GraphicalRuntime(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.vm = start_on_sample_page(cls.__name__)

    @classmethod
    def tearDownClass(cls):
        cls.vm.stop()

    def shot(self, label):
        screen = self.vm.screen()
        screen.save(os.path.join(self.vm.folder, f"{label}.png"), "PNG")
        return screen

    def wait_for(self, label, condition):
        """The screen once condition(screen) holds, or the last one."""
        deadline = time.monotonic() + SETTLE
        while True:
            screen = self.shot(label)
            if condition(screen) or time.monotonic() > deadline:
                return screen
            time.sleep(0.3)

    def test_1_the_screen_opens_at_1024_by_768(self):
        self.assertIn("Foyer: graphical setup at 1024x768", self.vm.trace())
        screen = self.wait_for("opened", lambda s: focused_rows(s) == [0])
        self.assertEqual(screen.size, SCREEN)
        self.assertTrue(near(screen.getpixel((10, 10)), PAGE))
        self.assertEqual(focused_rows(screen), [0])
        for i in range(1, ROWS):
            self.assertTrue(near(screen.getpixel(
                (row_box(i)[0] + 4, row_box(i)[1] + 4)), FIELD), i)

    def test_2_keys_move_the_focus_among_the_rows(self):
        steps = [("Down", 1), ("Down", 2), ("Tab", 3), ("Up", 2),
                 ("shift-Tab", 1), ("Up", 0), ("Up", 0)]
        for number, (key, row) in enumerate(steps):
            self.vm.key(key)
            screen = self.wait_for(f"focus-{number}-{key}",
                                   lambda s: focused_rows(s) == [row])
            self.assertEqual(focused_rows(screen), [row], key)

    def test_3_the_cursor_follows_the_mouse(self):
        spots = [(100, 100), (760, 640), (40, 600)]
        for number, (x, y) in enumerate(spots):
            self.vm.mouse_move(x, y, SCREEN)
            here = (x, y, x + 12, y + 16)
            earlier = [(a, b, a + 32, b + 32) for a, b in spots[:number]]

            def moved(screen):
                return (differs_from_page(screen, here) > 20
                        and all(differs_from_page(screen, box) == 0
                                for box in earlier))
            # A screenshot may catch the screen between the copies of one
            # frame; the cursor has moved when both places show it.
            screen = self.wait_for(f"cursor-{number}", moved)
            self.assertGreater(differs_from_page(screen, here), 20, (x, y))
            for box in earlier:
                self.assertEqual(differs_from_page(screen, box), 0, box)

    def test_4_text_shows_in_five_scripts(self):
        screen = self.wait_for("text", lambda s: focused_rows(s) == [0])
        glyphs = []
        for i, script in enumerate(SCRIPTS):
            left, top, right, bottom = row_box(i)
            box = (left + 8, top, right, bottom)
            self.assertGreater(text_pixels(screen, box), 150, script)
            glyphs.append(screen.crop(box).convert("L").tobytes())
        # Five different texts, not one fallback drawn five times.
        self.assertEqual(len(set(glyphs)), ROWS)


if __name__ == "__main__":
    unittest.main()
