"""F12 in the advanced mode: the pop-up lists the USB stick, Enter saves
the screen there, and the bitmap read back from the stick's image opens
in an image library and shows exactly the screen as it was when the key
was pressed (but for the clocks and the hardware monitor's panel, which
may tick between the screenshot and the key)."""

import io
import os
import re
import unittest

from PIL import Image

from vmtest import FRAME_TICKING, OUT, MachineTest, enter_setup, masked, settled_screen
from vmlib import disks

ENTERED = "Foyer: advanced mode shown"
# What changes on its own in the advanced mode: the frame's clock and
# hardware monitor, and the date and time rows of the Main page it opens on.
DATE_AND_TIME = (512, 244, 816, 308)
TICKING = FRAME_TICKING + (DATE_AND_TIME,)
WRITTEN = re.compile(r"Foyer: screen capture written to fs\d+:\\(\d{12}\.BMP): (\S+)")


def drawn(image):
    """Something is on the screen: not one colour all over, as it is while
    the mode changes before the first page is drawn."""
    counts = image.convert("L").histogram()
    return max(counts) < 0.9 * sum(counts)


def still(image):
    """The picture's pixels with what ticks blanked."""
    return masked(image, TICKING).tobytes()


class ScreenCapture(MachineTest):
    advanced_mode_first = True

    @classmethod
    def setUpClass(cls):
        # A stick kept from earlier runs fills up with their pictures.
        stale = os.path.join(OUT, "vm", cls.__name__, "stick.img")
        if os.path.exists(stale):
            os.remove(stale)
        super().setUpClass()
        vm = cls.vm
        try:
            enter_setup(vm, ENTERED, settle=0)
            cls.before = settled_screen(vm, drawn, TICKING, label="before")
            vm.key("f12")
            cls.popup = settled_screen(
                vm, lambda s: still(s) != still(cls.before), TICKING, label="popup")
            at = len(vm.trace())
            vm.key("ret")
            cls.line = vm.wait_for_trace("Foyer: screen capture written to", 20, after=at)
            settled_screen(vm, ticking=TICKING, label="saved")
        finally:
            vm.stop()

    def test_the_file_is_the_screen(self):
        found = WRITTEN.search(self.line)
        self.assertIsNotNone(found, self.line)
        self.assertEqual(found.group(2), "EFI_SUCCESS")
        data = disks.read_file(self.vm.stick_image, found.group(1))
        self.assertIsNotNone(data)
        width, height = self.before.size
        self.assertEqual(len(data), 54 + width * height * 4)
        picture = Image.open(io.BytesIO(data))
        self.assertEqual(picture.format, "BMP")
        self.assertEqual(picture.size, self.before.size)
        self.assertEqual(still(picture), still(self.before))

    def test_the_popup_was_not_the_screen_saved(self):
        self.assertNotEqual(still(self.popup), still(self.before))


if __name__ == "__main__":
    unittest.main()
