"""The capsule unpacker in the stock firmware: the probe takes images made
by the capsule tool, each carrying the board's flash driver, through it with
a stand-in resident driver installed first. A download whose driver has one
byte changed (in a field the loader ignores, the image's digest right)
starts no image and leaves the resident driver; the board's own download,
whose driver the build trusts, replaces it; a file the user picked runs its
driver whatever the digest; the firmware's standard decompressor, LZMA and
stored sections all give the driver; a cut image is refused."""

import os
import unittest

from vmtest import OUT, Vm, require

CAPSULE_PROBE_EFI = os.path.join(OUT, "capsule_probe.efi")
PROBE_TIMEOUT = 120
MODEL = "STORMGATE IV ARCH"


class CapsuleProbe(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        require(CAPSULE_PROBE_EFI)
        cls.vm = Vm(name=cls.__name__, kernel=CAPSULE_PROBE_EFI, disk=False, usb_stick=False)
        cls.vm.start()
        try:
            cls.vm.wait_for_trace("capsule probe: done", PROBE_TIMEOUT)
            cls.lines = [line[len("capsule probe: "):] for line in cls.vm.trace().splitlines()
                         if line.startswith("capsule probe: ")]
        finally:
            cls.vm.stop()

    def result(self, name, how):
        """load status, flash drivers installed, stand-ins among them, check
        status and the model the driver reports."""
        found = [line.split() for line in self.lines if line.startswith(f"{name} {how} ")]
        self.assertEqual(len(found), 1, self.lines)
        words = found[0]
        return words[3], int(words[5]), int(words[7]), words[9], " ".join(words[11:])

    def test_a_download_with_a_changed_driver_starts_nothing(self):
        self.assertEqual(self.result("changed", "downloaded"), ("EFI_SECURITY_VIOLATION", 1, 1, "EFI_NOT_STARTED", "-"))

    def test_the_boards_own_download_replaces_the_resident_driver(self):
        self.assertEqual(self.result("lzma", "downloaded"), ("EFI_SUCCESS", 1, 0, "EFI_SUCCESS", MODEL))

    def test_every_section_format_gives_the_driver(self):
        for name in ("standard", "stored"):
            with self.subTest(name):
                self.assertEqual(self.result(name, "picked"), ("EFI_SUCCESS", 1, 0, "EFI_SUCCESS", MODEL))

    def test_a_cut_image_is_refused_before_any_driver_is_touched(self):
        status, drivers, resident, checked, _ = self.result("cut", "picked")
        self.assertEqual((status, resident, checked), ("EFI_BAD_BUFFER_SIZE", 1, "EFI_NOT_STARTED"))
        self.assertEqual(drivers, 2)  # the stored image's driver and the stand-in

    def test_a_picked_file_runs_its_driver_whatever_its_digest(self):
        self.assertEqual(self.result("changed", "picked"), ("EFI_SUCCESS", 1, 0, "EFI_SUCCESS", MODEL))


if __name__ == "__main__":
    unittest.main()
