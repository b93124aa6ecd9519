"""The driver boots "BootNext" once and then "BootOrder": our test program
as Boot0003 (named by BootNext) reports BootCurrent 0003 with BootNext gone
and returns; then Boot0001, Debian's boot loader, shows its menu, and the
menu's entry starts the test program again while BootCurrent is 0001."""

import os
import struct
import time
import unittest

from vmtest import BOARD_EFI, BOOT_TIMEOUT, OUT, Vm, require, settle_store

GLOBAL = "8be4df61-93ca-11d2-aa0d-00e098032b8c"
HELLO_EFI = os.path.join(OUT, "hello.efi")
DEBIAN_LOADER = "/usr/lib/systemd/boot/efi/systemd-bootx64.efi"
HELLO_PATH = "\\EFI\\FOYER\\HELLO.EFI"
LOADER_PATH = "\\EFI\\DEBIAN\\LOADER.EFI"
# The loader's menu waits for a key; its one entry is our test program.
LOADER_CONF = b"timeout menu-force\n"
ENTRY_CONF = b"title Foyer test program\nefi /EFI/FOYER/HELLO.EFI\n"
SYSTEM_FILES = {
    "EFI/FOYER/HELLO.EFI": HELLO_EFI,
    "EFI/DEBIAN/LOADER.EFI": DEBIAN_LOADER,
    "loader/loader.conf": LOADER_CONF,
    "loader/entries/foyer.conf": ENTRY_CONF,
}
LOAD_OPTION_ACTIVE = 1
MEDIA, FILE_PATH, END = 4, 4, 0x7F
END_NODE = bytes([END, 0xFF, 4, 0])
NVME_DESCRIPTION = "UEFI NVMe Drive"
STARTED = "Foyer test program started"
REPORT = "Foyer test program: "
RETURNS = "Foyer test program returns"


def nodes(path):
    """(type, subtype, bytes) of each node up to the end node."""
    offset = 0
    while offset + 4 <= len(path):
        kind, sub, length = struct.unpack_from("<BBH", path, offset)
        if kind == END or length < 4:
            return
        yield kind, sub, path[offset:offset + length]
        offset += length


def parse_load_option(data):
    """(description, device path) of a Boot#### value."""
    _, path_length = struct.unpack_from("<IH", data)
    end = 6
    while data[end:end + 2] != b"\0\0":
        end += 2
    description = data[6:end].decode("utf-16-le")
    return description, data[end + 2:end + 2 + path_length]


def load_option(description, path):
    text = (description + "\0").encode("utf-16-le")
    return struct.pack("<IH", LOAD_OPTION_ACTIVE, len(path)) + text + path


def file_on(device, file_path):
    name = (file_path + "\0").encode("utf-16-le")
    node = struct.pack("<BBH", MEDIA, FILE_PATH, 4 + len(name)) + name
    return device + node + END_NODE


def u16(value):
    return struct.pack("<H", value)


class BootNextThenBootOrder(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for path in (BOARD_EFI, HELLO_EFI, DEBIAN_LOADER):
            require(path)
        cls.vm = Vm(name=cls.__name__, kernel=BOARD_EFI,
                    system_files=SYSTEM_FILES, usb_stick=False)
        cls.disk = cls.system_disk_path()
        options = {
            1: load_option("Debian boot loader", file_on(cls.disk, LOADER_PATH)),
            3: load_option("Foyer test program", file_on(cls.disk, HELLO_PATH)),
        }
        for number, data in options.items():
            cls.vm.set_variable(f"Boot{number:04X}", GLOBAL, data)
        cls.vm.set_variable("BootNext", GLOBAL, u16(3))
        cls.vm.set_variable("BootOrder", GLOBAL, u16(1))
        cls.vm.fresh_vars = False
        cls.vm.start()

    @classmethod
    def system_disk_path(cls):
        """The system disk's device path, as the board's loader names it in
        the option it makes on a first boot."""
        settle_store(cls.vm)
        for (name, guid), (_, data) in cls.vm.variables().items():
            if guid != GLOBAL or not name.startswith("Boot") or \
                    len(name) != 8 or name == "BootNext":
                continue
            description, path = parse_load_option(data)
            if description != NVME_DESCRIPTION:
                continue
            device = b"".join(node for kind, sub, node in nodes(path)
                              if (kind, sub) != (MEDIA, FILE_PATH))
            return device
        raise AssertionError("the loader made no option for the NVMe disk")

    @classmethod
    def tearDownClass(cls):
        cls.vm.stop()

    def reports_after(self, start):
        """The test program's reports from `start` characters on."""
        return [line for line in self.vm.trace()[start:].splitlines()
                if line.startswith(REPORT)]

    def test_boot_next_then_the_order_whose_loader_menu_starts_an_entry(self):
        vm = self.vm
        vm.wait_for_trace(STARTED, BOOT_TIMEOUT)
        vm.wait_for_trace(RETURNS, BOOT_TIMEOUT)
        self.assertEqual(self.reports_after(0),
                         [REPORT + "BootCurrent 0003, BootNext absent"])
        returned = len(vm.trace())

        # Boot0001 next: the loader's menu is up, waiting for a key; the
        # test program is not started again until the key comes.
        self.wait_for_menu()
        self.assertEqual(self.reports_after(returned), [])
        vm.key("Enter")
        vm.wait_for_trace(STARTED, BOOT_TIMEOUT, after=returned)
        vm.wait_for_trace(REPORT, BOOT_TIMEOUT, after=returned)
        self.assertEqual(self.reports_after(returned),
                         [REPORT + "BootCurrent 0001, BootNext absent"])

        vm.stop()
        stored = vm.variables()
        self.assertNotIn(("BootNext", GLOBAL), stored)
        order = stored[("BootOrder", GLOBAL)][1]
        self.assertEqual(struct.unpack_from("<H", order)[0], 1,
                         "BootOrder starts with Boot0001")

    def wait_for_menu(self):
        """The screen once the loader has drawn its menu: not black and no
        longer changing. Kept as out/vm/<class>/loader-menu.png."""
        deadline = time.monotonic() + BOOT_TIMEOUT
        previous = None
        while time.monotonic() < deadline:
            screen = self.vm.screen()
            lit = screen.convert("L").getextrema()[1] > 128
            if lit and previous is not None and \
                    screen.tobytes() == previous.tobytes():
                screen.save(os.path.join(self.vm.folder, "loader-menu.png"))
                return
            previous = screen if lit else None
            time.sleep(2)
        raise AssertionError("the loader drew no menu")


