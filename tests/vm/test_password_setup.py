"""The supervisor password of the board's Security page, set, changed and
cleared in the graphical setup with the keyboard, Backspace included: a
confirmation that does not match and a wrong current password are refused
and change nothing, a clear needs the current password and a yes, and
after saving, the next boot's prompt refuses the replaced password and
takes the new one. The variable then holds the new password's stored form
only. Screenshots stay in out/vm/PasswordSetup/."""

import os
import time
import unittest

from test_passwords import ENGINE_SETUP, PASSWORD_CHARACTERS, encoded
from vmtest import BOARD_EFI, BOOT_TIMEOUT, OUT, Vm, clear_easy_mode_at_entry, require, settle_store

HELLO_EFI = os.path.join(OUT, "hello.efi")
SCREEN = (1024, 768)
SECURITY_FORM = 10016
SHOWN = "Foyer: advanced mode shown"
PROMPT = "Foyer: password prompt"
GRAPHICAL = "Foyer: graphical setup at "
# The Security page's first row, the supervisor password.
SUPERVISOR = (60, 132)
DIALOG_AREA = (240, 270, 790, 500)
FIELD_BYTES = 2 * PASSWORD_CHARACTERS
KEY_PAUSE = 0.4
SETTLE = 1.5

FIRST, CHANGED, LAST = "harbour42", "beacon55", "keeper88"


class PasswordSetup(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for path in (BOARD_EFI, HELLO_EFI):
            require(path)
        cls.vm = Vm(name=cls.__name__, kernel=BOARD_EFI, usb_stick=False,
                    system_files={"EFI/BOOT/BOOTX64.EFI": HELLO_EFI})
        # A first boot leaves the board's settings in the store; the engine's
        # variable is then given as a provisioned board has it: no
        # passwords, quiet boot off.
        settle_store(cls.vm)
        cls.vm.set_variable(*ENGINE_SETUP, bytes(2 * FIELD_BYTES + 1))
        clear_easy_mode_at_entry(cls.vm)
        cls.vm.start()
        cls.vm.wait_for_trace("Foyer: console complete", BOOT_TIMEOUT)
        cls.press_until("delete", SHOWN)
        time.sleep(2 * SETTLE)
        # The tabs are walked with the arrows up to Security.
        deadline = time.monotonic() + 30
        while f"Foyer: form {SECURITY_FORM} shown" not in cls.vm.trace():
            if time.monotonic() > deadline:
                raise TimeoutError("no Security page")
            cls.vm.key("right")
            time.sleep(2 * KEY_PAUSE)
        time.sleep(SETTLE)

    @classmethod
    def tearDownClass(cls):
        if cls.vm.running():
            cls.vm.stop()

    @classmethod
    def press_until(cls, key, text, timeout=60):
        mark = len(cls.vm.trace())
        deadline = time.monotonic() + timeout
        while text not in cls.vm.trace()[mark:]:
            if time.monotonic() > deadline:
                raise TimeoutError(f"{text!r} not traced")
            cls.vm.key(key)
            time.sleep(KEY_PAUSE)

    def screen(self, label):
        self.vm.mouse_move(300, 650, size=SCREEN)
        time.sleep(0.3)
        image = self.vm.screen()
        image.save(os.path.join(self.vm.folder, f"{label}.png"), "PNG")
        return image.convert("RGB")

    def press(self, *keys):
        for key in keys:
            self.vm.key(key)
            time.sleep(KEY_PAUSE)

    def type_field(self, text):
        """Types into the focused field, one key at a time, and moves on."""
        self.press(*text, "ret")

    def open_entry(self):
        self.vm.mouse_move(*SUPERVISOR, size=SCREEN)
        self.vm.button("left", True)
        time.sleep(0.2)
        self.vm.button("left", False)
        time.sleep(SETTLE)

    def fill(self, label, *fields):
        """Opens the entry, fills its fields and presses Ok."""
        self.open_entry()
        self.screen(f"{label}_entry")
        for text in fields:
            self.type_field(text)
        self.press("ret")
        time.sleep(SETTLE)

    def assert_box(self, label, page):
        shown = self.screen(label).crop(DIALOG_AREA)
        differing = sum(1 for a, b in zip(shown.getdata(),
                                          page.crop(DIALOG_AREA).getdata())
                        if a != b)
        self.assertGreater(differing, 5000, f"{label}: no box")

    def test_passwords_are_set_changed_cleared_and_asked_for_at_the_next_boot(self):
        page = self.screen("security")
        # Set, with a mistyped last character taken back.
        self.open_entry()
        self.press(*"harbour4x", "backspace", "2", "ret")
        self.type_field(FIRST)
        self.press("ret")
        time.sleep(SETTLE)
        self.assertEqual(list(self.screen("set").crop(DIALOG_AREA).getdata()),
                         list(page.crop(DIALOG_AREA).getdata()),
                         "the entry did not close")

        # A confirmation that differs is refused.
        self.fill("mismatch", FIRST, "mismatch1", "mismatch2")
        self.assert_box("mismatch_refused", page)
        self.press("ret")
        time.sleep(SETTLE)
        self.press("esc")
        time.sleep(SETTLE)

        # So is a wrong current password; no retry.
        self.fill("wrong_current", "lighthouse9", "lantern7", "lantern7")
        self.assert_box("wrong_current_refused", page)
        self.press("right", "ret")
        time.sleep(SETTLE)

        # Changed with the right one, then cleared with a yes.
        self.fill("change", FIRST, CHANGED, CHANGED)
        self.fill("clear", CHANGED, "", "")
        self.assert_box("clear_question", page)
        self.press("ret")
        time.sleep(SETTLE)
        # Without a password the entry asks for no current one.
        self.fill("set_again", LAST, LAST)
        self.assertEqual(
            list(self.screen("set_again").crop(DIALOG_AREA).getdata()),
            list(page.crop(DIALOG_AREA).getdata()))

        # Saved; the board restarts and asks on the way into setup.
        mark = len(self.vm.trace())
        self.press("F10")
        time.sleep(SETTLE)
        self.screen("save")
        self.press("ret")
        self.vm.wait_for_trace("Foyer: console complete", BOOT_TIMEOUT, mark)
        self.press_until("delete", PROMPT)
        time.sleep(SETTLE)
        mark = len(self.vm.trace())
        self.vm.type_text(CHANGED)
        self.press("ret")
        time.sleep(SETTLE)
        self.screen("old_password_refused")
        self.press("ret")
        time.sleep(SETTLE)
        self.assertNotIn(GRAPHICAL, self.vm.trace()[mark:])
        self.vm.type_text(LAST)
        self.press("ret")
        self.vm.wait_for_trace(GRAPHICAL, 60, mark)
        self.vm.wait_for_trace(SHOWN, 60, mark)
        time.sleep(SETTLE)
        self.screen("setup_after_password")

        self.vm.stop()
        _, stored = self.vm.variables()[ENGINE_SETUP]
        self.assertEqual(stored[FIELD_BYTES:2 * FIELD_BYTES], encoded(LAST))
        self.assertEqual(stored[:FIELD_BYTES], bytes(FIELD_BYTES))
        self.assertEqual(len(stored), 2 * FIELD_BYTES + 1)


if __name__ == "__main__":
    unittest.main()
