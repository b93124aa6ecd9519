"""The drawing library, the font rasteriser and the PNG decoder work in
firmware: the probe's picture is on the screen in the right colours."""

from vmtest import BOOT_TIMEOUT, SKIA_PROBE_EFI, MachineTest

RECTANGLES = {
    "red": ((40, 200, 200, 300), (255, 0, 0)),
    "green": ((240, 200, 400, 300), (0, 255, 0)),
    "blue": ((440, 200, 600, 300), (0, 0, 255)),
}
TEXT_AREA = (40, 40, 600, 100)
WHITE_AREAS = {"control": (40, 120, 600, 180), "gap": (200, 200, 240, 300)}
INSET = 8
TOLERANCE = 8


def pixels(image, box, inset=0):
    left, top, right, bottom = box
    for y in range(top + inset, bottom - inset):
        for x in range(left + inset, right - inset):
            yield (x, y), image.getpixel((x, y))


class SkiaProbe(MachineTest):
    kernel = SKIA_PROBE_EFI
    machine_options = {"disk": False, "usb_stick": False}

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.vm.wait_for_trace("probe: done", BOOT_TIMEOUT)
        cls.image = cls.screen("probe")

    def test_traces_in_order(self):
        lines = self.vm.trace().splitlines()
        self.assertIn("probe: damaged png refused", lines)
        self.assertLess(lines.index("probe: damaged png refused"),
                        lines.index("probe: done"))

    def test_rectangles_have_their_colours(self):
        for name, (box, colour) in RECTANGLES.items():
            with self.subTest(name):
                wrong = [(where, pixel) for where, pixel
                         in pixels(self.image, box, INSET)
                         if max(abs(a - b) for a, b in zip(pixel, colour))
                         > TOLERANCE]
                self.assertEqual(wrong[:5], [], f"{len(wrong)} pixels off")

    def test_text_is_drawn_anti_aliased(self):
        values = [pixel for _, pixel in pixels(self.image, TEXT_AREA)]
        dark = sum(1 for p in values if max(p) < 64)
        grey = sum(1 for p in values if 64 <= min(p) and max(p) <= 192)
        inked = sum(1 for p in values if p != (255, 255, 255))
        self.assertGreater(dark, 0)
        self.assertGreater(grey, 0)
        self.assertGreater(inked, 0.02 * len(values))

    def test_the_rest_stays_white(self):
        for name, box in WHITE_AREAS.items():
            with self.subTest(name):
                wrong = [where for where, pixel in pixels(self.image, box)
                         if pixel != (255, 255, 255)]
                self.assertEqual(wrong[:5], [], f"{len(wrong)} not white")
