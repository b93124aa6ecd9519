"""An application calls SendForm: the setup opens on the application's own
formset and shows its form, the callback the browser makes while it reads
the values writes two bytes of the store through BrowserCallback and only
those bytes change, and leaving the form without saving returns to the
application. Saving instead hands the application's driver its store with
the user's change and the two written bytes, the rest as it was.

The application (out/send_form_app.efi) starts as the system disk's
removable-media default file once POST is over."""

import os
import re
import time
import unittest

from vmtest import BOARD_EFI, BOOT_TIMEOUT, OUT, Vm, require, open_setup_in_advanced_mode

SEND_FORM_EFI = os.path.join(OUT, "send_form_app.efi")
CALLING = "send form app: calling SendForm"
BEFORE = re.compile(
    r"send form app: before OFFSET=0&WIDTH=10&VALUE=([0-9a-f]{32})")
AFTER = re.compile(
    r"send form app: after OFFSET=0&WIDTH=10&VALUE=([0-9a-f]{32})")
RETURNED = "send form app: SendForm returned EFI_SUCCESS"
STORED = re.compile(r"send form app: stored ([0-9a-f]{32})")
INITIAL_STORE = bytes([0, 3]) + bytes(range(0xA2, 0xB0))
FORM_SHOWN = "Foyer: form 42 shown"
PAGES_SHOWN = "Foyer: advanced mode shown"
# The form's rows: the subtitle and two questions, in the page area.
FORM_AREA = (0, 110, 830, 210)
LIT = 200


def store_bytes(value):
    """The store's bytes from a VALUE: one number, byte 0 last."""
    return bytes.fromhex(value)[::-1]


def start_the_application(name):
    """A machine that boots the application from its system disk, with the
    setup in the advanced mode, started."""
    for path in (BOARD_EFI, SEND_FORM_EFI):
        require(path)
    vm = Vm(name=name, kernel=BOARD_EFI, usb_stick=False,
            system_files={"EFI/BOOT/BOOTX64.EFI": SEND_FORM_EFI})
    open_setup_in_advanced_mode(vm)
    vm.start()
    return vm


class SendFormFromAnApplication(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.vm = start_the_application(cls.__name__)
        cls.vm.wait_for_trace(CALLING, BOOT_TIMEOUT)
        cls.vm.wait_for_trace(PAGES_SHOWN, 90)
        # The first frame is drawn after the pages are shown.
        time.sleep(2)
        cls.shown = cls.screen("send_form")

    @classmethod
    def tearDownClass(cls):
        cls.vm.stop()

    def test_a_partial_write_changes_only_its_bytes(self):
        trace = self.vm.trace()
        self.assertIn("send form app: partial write EFI_SUCCESS", trace)
        before = store_bytes(BEFORE.search(trace).group(1))
        after = store_bytes(AFTER.search(trace).group(1))
        self.assertEqual(before, INITIAL_STORE)
        expected = bytearray(before)
        expected[4:6] = b"\xef\xbe"
        self.assertEqual(after, bytes(expected))

    @classmethod
    def screen(cls, label):
        image = cls.vm.screen()
        image.save(os.path.join(cls.vm.folder, f"{label}.png"), "PNG")
        return image.convert("RGB")

    def test_the_setup_shows_the_applications_formset_alone(self):
        trace = self.vm.trace()
        loaded = re.search(r"Foyer: forms loaded: (\d+) formsets", trace)
        self.assertIsNotNone(loaded)
        self.assertEqual(int(loaded.group(1)), 1)
        self.assertRegex(trace, re.compile(
            r"Foyer: formset 9a4c2e17-5b3d-4e68-8f71-2c0d94b63a55 class",
            re.IGNORECASE))
        self.assertIn(FORM_SHOWN, trace)
        # Its rows are drawn: light text on the page's dark ground.
        area = self.shown.crop(FORM_AREA)
        lit = sum(1 for pixel in area.getdata() if sum(pixel) >= 3 * LIT)
        self.assertGreater(lit, 200, "no text where the form's rows are")

    def test_then_leaving_the_form_returns_to_the_application(self):
        self.vm.key("Esc")
        time.sleep(1)
        self.screen("quit_box")
        self.vm.key("Enter")
        self.vm.wait_for_trace(RETURNED, 60)
        self.assertNotIn("send form app: stored", self.vm.trace())


class SavedFromAnApplication(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.vm = start_the_application(cls.__name__)

    @classmethod
    def tearDownClass(cls):
        cls.vm.stop()

    def test_the_driver_gets_its_store_with_only_the_changed_bytes(self):
        self.vm.wait_for_trace(PAGES_SHOWN, BOOT_TIMEOUT)
        time.sleep(2)
        # The focused row is the mode: one step up, then save.
        self.vm.key("plus")
        self.vm.wait_for_trace("send form app: mode 1", 10)
        self.vm.key("F10")
        time.sleep(1.5)
        self.vm.key("Enter")
        stored = STORED.search(self.vm.wait_for_trace("send form app: stored",
                                                      30))
        expected = bytearray(INITIAL_STORE)
        expected[0] = 1
        expected[4:6] = b"\xef\xbe"
        self.assertEqual(bytes.fromhex(stored.group(1)), bytes(expected))


if __name__ == "__main__":
    unittest.main()
