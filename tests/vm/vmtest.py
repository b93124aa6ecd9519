"""Shared pieces of the machine tests: where the images are, and a test case
that boots one fresh machine for its whole class."""

import os
import sys
import time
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
SETUP_GUID = "ec87d643-eba4-4bb5-a1e5-3f3e36b20da9"
# The "Setup" byte that opens the easy mode first; the board's default
# sets it.
EASY_MODE_AT_ENTRY = 606
# How long a screen may take to come to rest, and how it is looked at
# meanwhile: a redraw takes milliseconds, but a busy turn of a slow machine
# may draw nothing for a while, so the screen counts as settled once this
# many looks in a row, this far apart, agree.
SETTLE_TIMEOUT = 20.0
SETTLE_POLL = 0.3
SETTLE_LOOKS = 3
# What changes on its own on the advanced mode's frame: the clock at the top
# left and the live hardware monitor on the right.
FRAME_CLOCK = (16, 8, 264, 66)
FRAME_MONITOR = (837, 0, 1024, 768)
FRAME_TICKING = (FRAME_CLOCK, FRAME_MONITOR)
# The screen's size, in which pointer places are given.
SCREEN = (1024, 768)
# How long Delete is pressed at POST before the setup must have opened.
ENTRY_TIMEOUT = 60


def masked(image, ticking=()):
    """The image with the `ticking` boxes (left, top, right, bottom) blanked:
    parts of a screen that change on their own, such as a clock or live
    readings."""
    image = image.convert("RGB")
    for box in ticking:
        image.paste((0, 0, 0), box)
    return image


def settled_screen(vm, condition=None, ticking=(), timeout=SETTLE_TIMEOUT,
                   label=None):
    """The screen once SETTLE_LOOKS screenshots in a row agree outside the
    `ticking` boxes and `condition` (if given) holds of the last one. The
    last look is kept as out/vm/<machine>/<label>.png when a label is
    given; a screen that never comes to rest raises TimeoutError."""
    deadline = time.monotonic() + timeout
    earlier, agreeing = None, 0
    while True:
        screen = vm.screen()
        if label:
            screen.save(os.path.join(vm.folder, f"{label}.png"), "PNG")
        still = masked(screen, ticking).tobytes()
        agreeing = agreeing + 1 if still == earlier else 1
        if agreeing >= SETTLE_LOOKS and (condition is None or condition(screen)):
            return screen
        if time.monotonic() > deadline:
            raise TimeoutError(
                f"the screen did not settle in {timeout} s"
                + (f" (last look: {label}.png)" if label else ""))
        earlier = still
        time.sleep(SETTLE_POLL)


def require(path):
    """Fails (never skips) when a built file the test needs is missing."""
    if not os.path.isfile(path):
        raise AssertionError(f"{os.path.relpath(path, ROOT)} is missing: "
                             "`make image` builds it")


def clear_easy_mode_at_entry(vm):
    """In the stopped machine's settled store: setup opens in the advanced
    mode at the next start, which keeps that store."""
    attributes, data = vm.variables()[("Setup", SETUP_GUID)]
    data = bytearray(data)
    data[EASY_MODE_AT_ENTRY] = 0
    vm.set_variable("Setup", SETUP_GUID, bytes(data), attributes)
    vm.fresh_vars = False


def settle_store(vm):
    """Starts the machine and stops it once the boot has settled the
    variable store; a first boot leaves the board's settings in a fresh
    store so."""
    vm.start()
    try:
        vm.wait_for_trace(STORE_SETTLED, BOOT_TIMEOUT)
    finally:
        vm.stop()


def open_setup_in_advanced_mode(vm):
    """A first boot, then the byte that opens the easy mode first is
    cleared."""
    settle_store(vm)
    clear_easy_mode_at_entry(vm)


def enter_setup(vm, shown, after=0, settle=2.0, key="delete", pause=0.3):
    """Presses the setup key at POST, every `pause` seconds, until `shown`
    stands in the trace past `after`, then waits `settle` seconds: the
    frame takes keys once its first page is drawn."""
    vm.wait_for_trace("Foyer: console complete", BOOT_TIMEOUT, after=after)
    deadline = time.monotonic() + ENTRY_TIMEOUT
    while shown not in vm.trace()[after:]:
        if time.monotonic() > deadline:
            raise TimeoutError("setup was not entered:\n" + vm.trace()[-2000:])
        vm.key(key)
        time.sleep(pause)
    time.sleep(settle)


def rest_and_click(vm, x, y):
    """A click at (x, y) after the pointer has rested there, so that the
    setup has seen it arrive before the button goes down."""
    vm.mouse_move(x, y, SCREEN)
    time.sleep(0.5)
    vm.click(x, y, size=SCREEN)


def drag(vm, start, end):
    """Presses the left button at `start`, moves to `end` in eight steps
    and lets go there."""
    vm.mouse_move(*start, SCREEN)
    time.sleep(0.5)
    vm.button("left", True)
    time.sleep(0.3)
    steps = 8
    for step in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * step // steps
        y = start[1] + (end[1] - start[1]) * step // steps
        vm.mouse_move(x, y, SCREEN)
        time.sleep(0.15)
    # The setup samples the buttons once a turn: the pointer rests before
    # the release, and the drop settles before anything else.
    time.sleep(1.0)
    vm.button("left", False)
    time.sleep(2.0)


class MachineTest(unittest.TestCase):
    """Boots `kernel` once for the class in out/vm/<class name>/; with
    `advanced_mode_first` its setup opens in the advanced mode."""

    kernel = BOARD_EFI
    machine_options = {}
    advanced_mode_first = False

    @classmethod
    def setUpClass(cls):
        require(cls.kernel)
        cls.vm = Vm(name=cls.__name__, kernel=cls.kernel,
                    **cls.machine_options)
        if cls.advanced_mode_first:
            open_setup_in_advanced_mode(cls.vm)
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
