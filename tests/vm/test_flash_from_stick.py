"""The flash tool in the machine: asked for by "EnterLumoUpdate", it opens
over the setup; "via Storage Devices(s)" pressed twice leads to the drive
list. On the USB stick a junk file, a cut image and another board's image
each give their message and write nothing; images whose driver is stored
or in the standard compression reach the question, and No writes nothing;
the board's own image (its driver LZMA-compressed in a nested volume) is
checked, confirmed and written with the bar filling, the flash store on
the system disk then holds its volumes, and the machine resets."""

import os
import re
import shutil
import time
import unittest

from vmtest import BOARD_EFI, BOOT_TIMEOUT, OUT, require, Vm
from vmlib import disks

CAPSULES = os.path.join(OUT, "capsules")
from vmlib.machine import OVMF_VARS  # noqa: E402
ENTER_UPDATE = ("EnterLumoUpdate", "96569704-FCF8-4D11-9972-95C0E1FF65B7")
STICK = ("JUNK.CAP", "CUT.CAP", "OTHER.CAP", "STORED.CAP", "STANDARD.CAP",
         "BOARD.CAP")
IMAGE_OFFSET = 160  # the capsule tool's header
STORE = "FLASHSTORE.BIN"

OPENED = "Foyer: flash tool opened"
VOLUME = re.compile(r"Foyer: flash tool volume (\d+) (.*)")
LISTS = "Foyer: flash tool lists "
ROW = re.compile(r"Foyer: flash tool row (\d+) (\S+)")
NOT_UEFI = "Foyer: flash tool refused the file: not a UEFI BIOS"
NOT_PROPER = "Foyer: flash tool refused the file: not a proper BIOS"
ASKS = "Foyer: flash tool asks to write STORMGATE IV ARCH 6002"
WROTE = "Foyer: flash tool wrote the image, resetting"
WRITE_FAILED = "Foyer: flash tool write failed"

# The update-method pop-up's "via Storage Devices(s)" (1024 x 768), and the
# flash page's progress bar.
VIA_STORAGE = (380, 382)
BAR = (32, 636, 992, 656)
BAR_FILL = (0x3D, 0xD6, 0xB5)  # the theme's accent
PAUSE = 1.0


class FlashFromStick(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        require(BOARD_EFI)
        for name in STICK:
            require(os.path.join(CAPSULES, name))
        cls.vm = Vm(name=cls.__name__, kernel=BOARD_EFI, fresh_vars=False,
                    stick_files={name: os.path.join(CAPSULES, name)
                                 for name in STICK})
        os.makedirs(cls.vm.folder, exist_ok=True)
        shutil.copyfile(OVMF_VARS, cls.vm.vars_path)
        cls.vm.set_variable(*ENTER_UPDATE, b"\x01")
        cls.vm.start()

    @classmethod
    def tearDownClass(cls):
        cls.vm.stop()

    def shot(self, label):
        image = self.vm.screen()
        image.save(os.path.join(self.vm.folder, f"{label}.png"), "PNG")
        return image

    def rows(self):
        """The rows of the folder list as last listed, by name."""
        trace = self.vm.trace()
        last = trace.rfind(LISTS)
        return {name: int(row) for row, name in ROW.findall(trace[last:])}

    def key(self, name, times=1):
        for _ in range(times):
            self.vm.key(name)
            time.sleep(0.3)

    def choose(self, name):
        """Moves to the file's row and takes it, answering Yes to the
        questions before the read."""
        row = self.rows()[name]
        self.key("Home")
        self.key("Down", row)
        self.key("ret")
        time.sleep(PAUSE)
        trace = self.vm.trace()
        self.key("ret")  # the disk-encryption notice
        time.sleep(PAUSE)
        self.key("ret")  # "Do you want to read this file?"
        return trace

    def wait_for_new(self, text, after, timeout=30):
        return self.vm.wait_for_trace(text, timeout, after=after)

    def test_refusals_then_the_image_written_and_the_reset(self):
        vm = self.vm
        vm.wait_for_trace(OPENED, BOOT_TIMEOUT)
        time.sleep(3)
        volumes = VOLUME.findall(vm.trace())
        usb = [int(index) for index, name in volumes if name.endswith(" usb")]
        self.assertTrue(usb, vm.trace()[-3000:])
        self.shot("method_page")
        for _ in range(2):
            vm.click(*VIA_STORAGE)
            time.sleep(PAUSE)
        self.key("Down", usb[0])
        listed = len(vm.trace())
        self.key("ret")
        self.wait_for_new(LISTS + f"fs{usb[0]}:", listed)
        time.sleep(PAUSE)
        self.shot("stick_listed")
        self.assertTrue(set(STICK) <= set(self.rows()), self.rows())

        for name, said in (("JUNK.CAP", NOT_UEFI), ("CUT.CAP", NOT_UEFI),
                           ("OTHER.CAP", NOT_PROPER)):
            at = len(vm.trace())
            self.choose(name)
            self.wait_for_new(said, at)
            time.sleep(PAUSE)
            self.shot(f"refused_{name.split('.')[0].lower()}")
            self.key("ret")  # the message
            time.sleep(PAUSE)
        # The driver stored, and in the firmware's standard compression:
        # found, started and accepting; No at the question writes nothing.
        for name in ("STORED.CAP", "STANDARD.CAP"):
            at = len(vm.trace())
            self.choose(name)
            self.wait_for_new(ASKS, at)
            time.sleep(PAUSE)
            self.key("esc")
            time.sleep(PAUSE)
        self.assertNotIn(WROTE, vm.trace())
        self.assertNotIn(WRITE_FAILED, vm.trace())

        at = len(vm.trace())
        self.choose("BOARD.CAP")
        time.sleep(PAUSE)
        self.shot("confirm")
        self.key("ret")  # "Do you really want to update BIOS?"
        self.wait_for_new(WROTE, at, 60)
        written = self.shot("written")
        bar = written.crop(BAR)
        filled = sum(1 for pixel in bar.getdata()
                     if all(abs(a - b) <= 24
                            for a, b in zip(pixel[:3], BAR_FILL)))
        self.assertGreater(filled, bar.size[0] * bar.size[1] // 2,
                           "the bar is full")
        # The reset follows by itself within five seconds: a second boot.
        deadline = time.monotonic() + 60
        while vm.trace().count("Foyer: console complete") < 2:
            self.assertLess(time.monotonic(), deadline, "no reset")
            time.sleep(1)
        vm.stop()
        with open(os.path.join(CAPSULES, "BOARD.CAP"), "rb") as file:
            image = file.read()
        self.assertEqual(disks.read_file(vm.system_image, STORE),
                         image[IMAGE_OFFSET:])


if __name__ == "__main__":
    unittest.main()
