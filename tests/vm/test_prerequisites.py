"""The machine tests' peers are installed: missing ones fail, never skip."""

import os
import shutil
import unittest

import vmtest  # noqa: F401  (puts the driver on the path)


class Prerequisites(unittest.TestCase):
    def test_tools_and_firmware_are_installed(self):
        for program in ("qemu-system-x86_64", "mkfs.fat", "mcopy", "mmd",
                        "UEFIExtract"):
            with self.subTest(program):
                self.assertIsNotNone(shutil.which(program),
                                     f"{program} is not installed")
        from vmlib import machine
        for firmware in (machine.OVMF_CODE, machine.OVMF_VARS):
            with self.subTest(firmware):
                self.assertTrue(os.path.isfile(firmware),
                                f"{firmware} is missing (package ovmf)")
        from test_boot import DEBIAN_LOADER
        self.assertTrue(os.path.isfile(DEBIAN_LOADER),
                        f"{DEBIAN_LOADER} is missing (package "
                        "systemd-boot-efi)")
