"""Quiet boot in scaled mode: the logo is drawn centred at the golden height
of the screen and the boot-logo table (the ACPI BGRT) says it is shown;
Tab leaves the logo for the text POST screen and the table says so too.

The table is read the way an operating system finds it: the guest's memory
is dumped and walked from the RSDP through the XSDT."""

import os
import struct
import time
import unittest

from PIL import Image, ImageChops

from vmtest import BOARD_EFI, BOOT_TIMEOUT, Vm, clear_easy_mode_at_entry, require, settle_store
from vmlib.machine import MEMORY_MIB

ENGINE_SETUP = ("QorQvtSetup", "c811fa38-42c8-4579-a9bb-60e94eddfb34")
ENGINE_SETUP_SIZE = 81
QUIET_BOOT_OFFSET = 80
SCALED_LOGO = 2
TIMEOUT = ("Timeout", "8be4df61-93ca-11d2-aa0d-00e098032b8c")
# The board's own copy, which it puts back over the platform's value.
BOARD_TIMEOUT = ("BoardTimeout", "ec87d643-eba4-4bb5-a1e5-3f3e36b20da9")
# Long enough for a slow machine to be caught with the logo up; the test
# ends the wait itself with Tab.
LONG_TIMEOUT_SECONDS = 120

# Colours of resources/pictures/logo.svg: the doorway and the name.
ACCENT = (0x3D, 0xD6, 0xB5)
NAME = (0xF2, 0xF5, 0xF8)
PROMPT = (0x98, 0x98, 0x98)
CLOSE = 12
# The logo picture's size, and where in it the doorway's stroke starts
# (left, top) and the name ends (right, bottom).
LOGO_SIZE = (480, 180)
DOORWAY_TOP_LEFT = (26, 28)
NAME_BOTTOM_RIGHT = (460, 163)
PLACEMENT_SLACK = 3


def box_of(screen, colour):
    """(left, top, right, bottom) of the pixels near `colour`, or None."""
    solid = Image.new("RGB", screen.size, colour)
    channels = ImageChops.difference(screen, solid).point(
        lambda v: 255 if v <= CLOSE else 0).split()
    close = ImageChops.multiply(ImageChops.multiply(*channels[:2]),
                                channels[2])
    return close.getbbox()


def prompt_of(screen):
    """Where the setup prompt's grey is in the lower half of the screen
    (the logo's smoothed edges hold that grey too)."""
    width, height = screen.size
    return box_of(screen.crop((0, height // 2, width, height)), PROMPT)


def text_lines(screen):
    """(left, top, right, bottom) of whatever is lit on the screen."""
    return screen.convert("L").point(lambda v: 255 if v > 64 else 0).getbbox()


def checksum_ok(memory, at, length):
    return sum(memory[at:at + length]) & 0xFF == 0


def boot_logo_tables(memory):
    """Every BGRT the XSDT of a valid ACPI 2.0 RSDP lists, as
    (status, image address, x, y)."""
    tables = set()
    at = memory.find(b"RSD PTR ")
    while at >= 0:
        revision = memory[at + 15]
        if (revision >= 2 and checksum_ok(memory, at, 20)
                and checksum_ok(memory, at, 36)):
            xsdt = struct.unpack_from("<Q", memory, at + 24)[0]
            if (xsdt + 36 <= len(memory) and memory[xsdt:xsdt + 4] == b"XSDT"):
                length = struct.unpack_from("<I", memory, xsdt + 4)[0]
                for entry in range(xsdt + 36, xsdt + length, 8):
                    table = struct.unpack_from("<Q", memory, entry)[0]
                    if (table + 56 <= len(memory)
                            and memory[table:table + 4] == b"BGRT"
                            and checksum_ok(memory, table, 56)):
                        status = memory[table + 38]
                        address, x, y = struct.unpack_from(
                            "<QII", memory, table + 40)
                        tables.add((status, address, x, y))
        at = memory.find(b"RSD PTR ", at + 1)
    return tables


def covers(memory, table, box):
    """Whether the table's picture is a BMP whose place on screen holds
    the box (left, top, right, bottom)."""
    _, address, x, y = table
    if memory[address:address + 2] != b"BM":
        return False
    width, height = struct.unpack_from("<ii", memory, address + 18)
    return (x <= box[0] and y <= box[1] and x + width >= box[2]
            and y + abs(height) >= box[3])


class ScaledQuietBoot(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        require(BOARD_EFI)
        cls.vm = Vm(name=cls.__name__, kernel=BOARD_EFI, disk=False,
                    usb_stick=False)
        # A first boot leaves the board's settings in the store; then the
        # engine's variable gets quiet boot 2.
        settle_store(cls.vm)
        stored = cls.vm.variables().get(ENGINE_SETUP)
        data = bytearray(stored[1] if stored else b"")
        data = data.ljust(ENGINE_SETUP_SIZE, b"\0")
        data[QUIET_BOOT_OFFSET] = SCALED_LOGO
        cls.vm.set_variable(*ENGINE_SETUP, bytes(data))
        for variable in (TIMEOUT, BOARD_TIMEOUT):
            cls.vm.set_variable(*variable,
                                struct.pack("<H", LONG_TIMEOUT_SECONDS))
        clear_easy_mode_at_entry(cls.vm)
        cls.vm.start()

    @classmethod
    def tearDownClass(cls):
        cls.vm.stop()

    def wait_for_screen(self, condition, timeout=60.0):
        deadline = time.monotonic() + timeout
        while True:
            screen = self.vm.screen()
            if condition(screen) or time.monotonic() > deadline:
                return screen
            time.sleep(0.5)

    def tables(self):
        """The guest's memory and its boot-logo tables, read while the
        caller holds the machine paused."""
        path = os.path.join(self.vm.folder, "memory.bin")
        self.vm.qmp("pmemsave", val=0, size=MEMORY_MIB << 20, filename=path)
        try:
            with open(path, "rb") as file:
                memory = file.read()
        finally:
            os.remove(path)
        return memory, boot_logo_tables(memory)

    def test_logo_then_tab_gives_the_text_screen(self):
        # The board posts its summary when the wait for POST keys starts:
        # behind the logo, which stays up for the long timeout.
        self.vm.wait_for_trace("board: POST summary posted", BOOT_TIMEOUT)
        screen = self.wait_for_screen(
            lambda s: box_of(s, ACCENT) and prompt_of(s))
        # The machine, and its clock, stand still while the logo and the
        # table are looked at.
        self.vm.qmp("stop")
        shot = self.vm.screenshot()
        width, height = screen.size
        accent = box_of(screen, ACCENT)
        name = box_of(screen, NAME)
        self.assertIsNotNone(accent, shot)
        self.assertIsNotNone(name, shot)

        self.assertIsNotNone(prompt_of(screen), shot)
        # The doorway stands left of the name, on one line with it.
        self.assertLess(accent[2], name[0], shot)
        self.assertLess(abs(accent[3] - name[3]), height // 20, shot)
        # Scaled to 40 % of the screen width (the wide side of the logo),
        # centred, its middle at 38.2 % of the height.
        scale = width * 0.4 / LOGO_SIZE[0]
        picture_left = (width - LOGO_SIZE[0] * scale) / 2
        picture_top = height * 0.382 - LOGO_SIZE[1] * scale / 2
        expected = (picture_left + DOORWAY_TOP_LEFT[0] * scale,
                    picture_top + DOORWAY_TOP_LEFT[1] * scale,
                    picture_left + NAME_BOTTOM_RIGHT[0] * scale,
                    picture_top + NAME_BOTTOM_RIGHT[1] * scale)
        seen = (accent[0], accent[1], name[2], name[3])
        for got, want in zip(seen, expected):
            self.assertAlmostEqual(got, want, delta=PLACEMENT_SLACK,
                                   msg=f"{seen} against {expected}: {shot}")

        # The platform may list a table of its own for the picture it
        # showed before ours; ours points at a 24-bit BMP of the logo's box.
        memory, tables = self.tables()
        ours = [t for t in tables if covers(memory, t, seen)]
        self.assertEqual(len(ours), 1, tables)
        status, address, _, _ = ours[0]
        self.assertEqual(status, 1)
        bits = struct.unpack_from("<H", memory, address + 28)[0]
        self.assertEqual(bits, 24)

        # A key sent to a paused machine is lost.
        self.vm.qmp("cont")
        self.vm.key("Tab")
        screen = self.wait_for_screen(
            lambda s: box_of(s, ACCENT) is None and text_lines(s), timeout=20.0)
        shot = self.vm.screenshot()
        self.assertIsNone(box_of(screen, ACCENT), shot)
        self.assertIsNone(box_of(screen, NAME), shot)
        self.assertIsNone(prompt_of(screen), shot)
        # The board's summary, posted behind the logo, is on the text screen:
        # two lines near the top of the text grid, nothing below.
        lines = text_lines(screen)
        self.assertIsNotNone(lines, shot)
        self.assertLess(lines[3] - lines[1], 3 * 19, shot)
        self.assertLess(lines[3], screen.size[1] // 4, shot)
        self.vm.qmp("stop")
        _, tables = self.tables()
        self.vm.qmp("cont")
        self.assertEqual([t[0] for t in tables if t[1] == address], [0],
                         tables)


if __name__ == "__main__":
    unittest.main()
