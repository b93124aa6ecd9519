"""Shared pieces of the machine tests: where the images are, and a test case
that boots one fresh machine for its whole class."""

import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "out")
sys.path.insert(0, os.path.join(ROOT, "tools", "vm"))

from foyer_vm import Vm  # noqa: E402

BOARD_EFI = os.path.join(OUT, "board.efi")
BOARD_FV = os.path.join(OUT, "board.fv")
SKIA_PROBE_EFI = os.path.join(OUT, "skia_probe.efi")
BOOT_TIMEOUT = 120
# Written when the POST wait starts, after every write to the variable store
# that a boot makes. A machine stopped before it may be in the middle of a
# fault-tolerant write, which the next start replays over anything changed
# in the store meanwhile: stop there before editing variables offline.
STORE_SETTLED = "board: POST summary posted"


def require(path):
    """Fails (never skips) when a built file the test needs is missing."""
    if not os.path.isfile(path):
        raise AssertionError(f"{os.path.relpath(path, ROOT)} is missing: "
                             "`make image` builds it")


class MachineTest(unittest.TestCase):
    """Boots `kernel` once for the class in out/vm/<class name>/."""

    kernel = BOARD_EFI
    machine_options = {}

    @classmethod
    def setUpClass(cls):
        require(cls.kernel)
        cls.vm = Vm(name=cls.__name__, kernel=cls.kernel,
                    **cls.machine_options)
        cls.vm.start()

    @classmethod
    def tearDownClass(cls):
        cls.vm.stop()

    @classmethod
    def screen(cls, label):
        """The screen now as a PIL image, also kept as
        out/vm/<class>/<label>.png for looking at when a test fails."""
        image = cls.vm.screen()
        image.save(os.path.join(cls.vm.folder, f"{label}.png"), "PNG")
        return image
