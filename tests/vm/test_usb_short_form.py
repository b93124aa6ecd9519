"""A boot option that names the USB stick by its class only (a USB class
node: vendor, product, class, subclass, protocol, no port) boots the
removable-media default file on the stick: our test program, which reports
that it runs as that option. A class that the stick does not have boots
nothing from it."""

import os
import struct
import unittest

from vmtest import BOARD_EFI, BOOT_TIMEOUT, OUT, Vm, require, settle_store

GLOBAL = "8be4df61-93ca-11d2-aa0d-00e098032b8c"
HELLO_EFI = os.path.join(OUT, "hello.efi")
LOAD_OPTION_ACTIVE = 1
MESSAGING, USB_CLASS = 3, 0x0F
END_NODE = bytes([0x7F, 0xFF, 4, 0])
# The virtual machine's USB stick: its vendor and product, and a bulk-only
# SCSI mass-storage interface.
STICK_VENDOR, STICK_PRODUCT = 0x46F4, 0x0001
MASS_STORAGE, SCSI, BULK_ONLY = 0x08, 0x06, 0x50
ATTACHED_SCSI = 0x62
ANY_ID = 0xFFFF
OPTION = 0x0005
REPORT = "Foyer test program: "
SETUP_SHOWN = "Foyer: graphical setup at "


def usb_class_path(vendor, product, device_class, subclass, protocol):
    node = struct.pack("<BBHHHBBB", MESSAGING, USB_CLASS, 11, vendor, product,
                       device_class, subclass, protocol)
    return node + END_NODE


def load_option(description, path):
    text = (description + "\0").encode("utf-16-le")
    return struct.pack("<IH", LOAD_OPTION_ACTIVE, len(path)) + text + path


class UsbClassOption(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for path in (BOARD_EFI, HELLO_EFI):
            require(path)
        cls.vm = Vm(name=cls.__name__, kernel=BOARD_EFI, disk=False,
                    stick_files={"EFI/BOOT/BOOTX64.EFI": HELLO_EFI})
        # A first boot leaves the board's settings in the store.
        settle_store(cls.vm)
        cls.vm.fresh_vars = False

    @classmethod
    def tearDownClass(cls):
        cls.vm.stop()

    def boot(self, path):
        self.vm.stop()
        self.vm.set_variable(f"Boot{OPTION:04X}", GLOBAL,
                             load_option("USB stick by class", path))
        self.vm.set_variable("BootOrder", GLOBAL, struct.pack("<H", OPTION))
        self.vm.start()

    def test_the_stick_of_the_class_boots_its_default_file(self):
        self.boot(usb_class_path(STICK_VENDOR, STICK_PRODUCT, MASS_STORAGE,
                                 SCSI, BULK_ONLY))
        self.vm.wait_for_trace(REPORT, BOOT_TIMEOUT)
        reports = [line for line in self.vm.trace().splitlines()
                   if line.startswith(REPORT)]
        self.assertEqual(reports[0], REPORT + "BootCurrent 0005, BootNext "
                         "absent")

    def test_any_vendor_and_product_of_the_class_will_do(self):
        self.boot(usb_class_path(ANY_ID, ANY_ID, MASS_STORAGE, 0xFF, 0xFF))
        self.vm.wait_for_trace(REPORT + "BootCurrent 0005", BOOT_TIMEOUT)

    def test_a_protocol_the_stick_lacks_boots_nothing_from_it(self):
        # The protocol of USB attached SCSI: with nothing to boot, the
        # machine goes to setup.
        self.boot(usb_class_path(ANY_ID, ANY_ID, MASS_STORAGE, SCSI,
                                 ATTACHED_SCSI))
        self.vm.wait_for_trace(SETUP_SHOWN, BOOT_TIMEOUT)
        self.assertNotIn(REPORT + "BootCurrent 0005", self.vm.trace())


if __name__ == "__main__":
    unittest.main()
