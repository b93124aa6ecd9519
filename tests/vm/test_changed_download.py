"""A download whose flash driver has one byte changed, on the board: the
whole Internet road of the flash tool as in test_internet_update.py, but the
served archive (its CRC right) holds CHANGED.CAP, whose driver differs from
the board's own in one byte that no loader reads and whose digest is right.
The updater starts no image from it, leaves the resident flash driver in
place, says "Selected file is not a proper BIOS!" and writes nothing."""

import os
import time
import unittest

import test_internet_update as road
from vmlib import disks
from vmtest import require

REFUSED = "Foyer: the downloaded image's flash driver is not trusted; nothing started"
REMOVED = "Foyer: removed "
STARTED = "Foyer: started the image's flash driver"


class ChangedDriverDownload(road.InternetUpdate, unittest.TestCase):
    _run = road.FromTheFlashTool.__dict__["_run"]
    shot = road.FromTheFlashTool.__dict__["shot"]
    key = road.FromTheFlashTool.__dict__["key"]
    click = road.FromTheFlashTool.__dict__["click"]
    via_internet = road.FromTheFlashTool.__dict__["via_internet"]

    @classmethod
    def _image(cls):
        path = os.path.join(road.CAPSULES, "CHANGED.CAP")
        require(path)
        with open(path, "rb") as f:
            return f.read()

    @classmethod
    def _drive(cls):
        vm = cls.vm
        cls.via_internet(1)
        cls.key("ret")  # Yes: the network stack on, and back into the tool
        vm.wait_for_trace(road.STACK_ON, 30)
        cls.via_internet(2)
        vm.wait_for_trace(road.PAGE_OPENED, 30)
        time.sleep(road.PAUSE)
        cls.key("ret")  # DHCP selected
        cls.key("ret")  # and connected
        vm.wait_for_trace(road.OFFERED, 120)
        time.sleep(road.PAUSE)
        cls.key("ret")  # OK: download
        vm.wait_for_trace(road.DOWNLOADED, 120)
        vm.wait_for_trace(REFUSED, 60)
        time.sleep(2 * road.PAUSE)
        cls.shot("refused")
        cls.trace = vm.trace()

    def test_the_image_was_downloaded(self):
        self.assertIn(f"{road.DOWNLOADED}/pub/board/{road.ARCHIVE_NAME} = EFI_SUCCESS", self.trace)

    def test_no_image_started_and_the_resident_driver_stays(self):
        self.assertIn(REFUSED, self.trace)
        self.assertNotIn(REMOVED, self.trace)
        self.assertNotIn(STARTED, self.trace)

    def test_nothing_was_written(self):
        self.assertNotIn(road.WROTE, self.trace)
        self.assertIsNone(disks.read_file(self.vm.system_image, road.STORE))


if __name__ == "__main__":
    unittest.main()
