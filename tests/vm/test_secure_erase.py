"""The SSD secure erase on two NVMe disks: the first holds data and is
erased through the page, which a stored request opens at the next start;
afterwards the first disk reads as zeros and the second is unchanged.
Screenshots stay in out/vm/SecureErase/."""

import os
import time
import unittest

from vmtest import BOARD_EFI, BOOT_TIMEOUT, Vm, clear_easy_mode_at_entry, require, settle_store

SCREEN = (1024, 768)
SECURE_ERASE_GUID = "97FF3BFE-6AB4-47A6-B664-E1596C181E78"
DISK_BYTES = 16 * 1024 * 1024
# The page's geometry and colours (board/secure_erase, the theme).
BAR = (0x16, 0x1C, 0x23)
FOCUSED = (0x17, 0x43, 0x3E)
FIRST_ROW = (600, 150)
CLOSE = 10
SETTLE = 20.0
ERASE_TIMEOUT = 120


def near(pixel, colour):
    return all(abs(a - b) <= CLOSE for a, b in zip(pixel, colour))


def pattern(seed):
    """Bytes no erased disk holds: a counter mixed with the disk's seed."""
    block = bytes((i * 7 + seed) % 251 + 1 for i in range(4096))
    return block * (DISK_BYTES // len(block))


class SecureErase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        require(BOARD_EFI)
        cls.vm = Vm(name=cls.__name__, kernel=BOARD_EFI, disk=False,
                    usb_stick=False)
        os.makedirs(cls.vm.folder, exist_ok=True)
        cls.disks = []
        cls.contents = []
        extra = []
        for index, seed in enumerate((11, 97)):
            path = os.path.join(cls.vm.folder, f"ssd{index}.img")
            with open(path, "wb") as image:
                image.write(pattern(seed))
            cls.contents.append(pattern(seed))
            cls.disks.append(path)
            # The serials tell the two controllers apart in the trace.
            extra += ["-drive", f"if=none,id=ssd{index},format=raw,file={path}",
                      "-device", f"nvme,drive=ssd{index},serial=FOYERSE{index}"]
        cls.vm.extra_args = extra
        # A first start makes the variables; the request is stored offline.
        settle_store(cls.vm)
        cls.vm.set_variable("SecureErase", SECURE_ERASE_GUID, b"\x01")
        clear_easy_mode_at_entry(cls.vm)
        cls.vm.start()

    @classmethod
    def tearDownClass(cls):
        cls.vm.stop()

    def screen(self, label):
        image = self.vm.screen()
        image.save(os.path.join(self.vm.folder, f"{label}.png"), "PNG")
        return image

    def wait_for_screen(self, label, condition):
        deadline = time.monotonic() + SETTLE
        while True:
            image = self.screen(label)
            if condition(image) or time.monotonic() > deadline:
                return image
            time.sleep(0.3)

    def confirm(self, code):
        """Enter on the pop-up asking with code, once it is up; Ok has the
        focus."""
        mark = len(self.vm.trace())
        self.vm.wait_for_trace(f"Foyer: asked to confirm action {code}", 30)
        time.sleep(0.5)
        self.vm.key("ret")
        self.vm.wait_for_trace(f"Foyer: action {code} confirmed", 30, mark)

    def test_erasing_the_first_disk_zeroes_it_and_leaves_the_second(self):
        listed = [self.vm.wait_for_trace(f"Foyer: secure erase lists NVMe FOYERSE{i}", BOOT_TIMEOUT)
                  for i in range(2)]
        self.vm.wait_for_trace("Foyer: secure erase page lists 2 drives", 60)
        first = min(range(2), key=lambda i: self.vm.trace().index(listed[i]))
        # 16 MiB: no whole tenth of a gigabyte.
        self.assertIn("0.0GB", listed[first])

        page = self.wait_for_screen("page", lambda s: near(s.getpixel((10, 10)), BAR)
                                    and near(s.getpixel(FIRST_ROW), FOCUSED))
        self.assertEqual(page.size, SCREEN)
        self.assertTrue(near(page.getpixel(FIRST_ROW), FOCUSED))

        mark = len(self.vm.trace())
        self.vm.key("ret")
        self.vm.wait_for_trace("Foyer: secure erase row 0 clicked", 30, mark)
        self.screen("warning")
        self.confirm(33)
        self.screen("last-warning")
        self.confirm(34)
        self.vm.wait_for_trace("formatted with a user-data erase: EFI_SUCCESS", ERASE_TIMEOUT)
        self.vm.wait_for_trace("Foyer: secure erase result 0", ERASE_TIMEOUT)
        self.vm.wait_for_trace("Foyer: asked to confirm action 35", 30)
        time.sleep(0.5)
        self.screen("done")
        self.vm.stop()

        with open(self.disks[first], "rb") as image:
            erased = image.read()
        with open(self.disks[1 - first], "rb") as image:
            kept = image.read()
        self.assertEqual(len(erased), DISK_BYTES)
        self.assertEqual(erased.count(0), DISK_BYTES)
        self.assertTrue(kept == self.contents[1 - first], "the other disk changed")


if __name__ == "__main__":
    unittest.main()
