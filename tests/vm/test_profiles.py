"""Settings profiles: the profile driver's form on the Advanced page opens
the profile page. There a profile is saved to the stick (F2), a setting is
changed, and loading the profile brings it back; the settings' text
(Ctrl+F2) written before the change, after it and after the load shows
that, setting by setting. On a full stick the save fails with the page's
failure message and leaves no profile behind. A damaged profile is refused
with the load failure, and the page stays. Screenshots stay in
out/vm/Profiles/, out/vm/FullStick/ and out/vm/DamagedProfile/."""

import os
import subprocess
import time

from vmtest import MachineTest, enter_setup, rest_and_click
from vmlib import disks

SHOWN = "Foyer: advanced mode shown"
TAB_LEFT, TAB_WIDTH, TAB_STEP, TAB_TOP, TAB_HEIGHT = 44, 120, 124, 81, 29
OC_TWEAKER_TAB, ADVANCED_TAB = 2, 3
OC_TWEAKER_FORM, ADVANCED_FORM, PROFILE_FORM = 10008, 10009, 60
# The profile driver's link: after the Advanced form's seven links and the
# stock firmware's seven driver forms.
PROFILE_LINK_ROW = 14
PAGE_SHOWN = "Foyer: profile page shown"
PAGE_LEFT = "Foyer: profile page left"
# The folder list's first row on the profile page.
FIRST_FILE = (600, 280)
SAVE_FAILED = "Foyer: profile page tells 650"
LOAD_FAILED = "Foyer: profile page tells 646"
EXIT_BUTTON = (935, 727)
LOADED = "Foyer: profile page tells 645"


def click_tab(vm, tab, form):
    mark = len(vm.trace())
    rest_and_click(vm, TAB_LEFT + tab * TAB_STEP + TAB_WIDTH // 2, TAB_TOP + TAB_HEIGHT // 2)
    vm.wait_for_trace(f"Foyer: form {form} shown", 20, mark)
    time.sleep(1.0)


def keys(vm, *names, pause=0.4):
    for name in names:
        vm.key(name)
        time.sleep(pause)


def open_profile_page(vm, first_time):
    """Through the Advanced tab to the driver's form and its action. The
    tab reopens the form last shown under it, so only the first time is
    the link walked to."""
    if first_time:
        click_tab(vm, ADVANCED_TAB, ADVANCED_FORM)
        keys(vm, *["down"] * (PROFILE_LINK_ROW + 1))
        mark = len(vm.trace())
        vm.key("ret")
        vm.wait_for_trace(f"Foyer: form {PROFILE_FORM} shown", 20, mark)
        time.sleep(1.0)
        keys(vm, "down")
    else:
        click_tab(vm, ADVANCED_TAB, PROFILE_FORM)
        keys(vm, "down", "down")
    mark = len(vm.trace())
    vm.key("ret")
    vm.wait_for_trace(PAGE_SHOWN, 20, mark)
    time.sleep(1.0)


def save(vm, key, name, done):
    """F2 or Ctrl+F2, the name typed into the edit box, Enter; waits for
    the trace of the write and then answers the box that reports it."""
    mark = len(vm.trace())
    vm.key(key)
    time.sleep(1.0)
    vm.type_text(name)
    time.sleep(0.3)
    vm.key("ret")
    line = vm.wait_for_trace(done, 20, mark)
    time.sleep(1.0)
    return line


def leave_profile_page(vm, by_key=True):
    """Esc, or the Exit button, and Yes to the question."""
    mark = len(vm.trace())
    if by_key:
        keys(vm, "esc", pause=1.0)
    else:
        rest_and_click(vm, *EXIT_BUTTON)
        time.sleep(1.0)
    vm.key("ret")  # Yes
    vm.wait_for_trace(PAGE_LEFT, 20, mark)
    time.sleep(1.0)


def settings(text_bytes):
    """The lines of a settings text after its stamp."""
    text = text_bytes.decode("utf-16-le")
    assert text.startswith("\ufeff[")
    return text[1:].split("\r\n")[1:]


class Profiles(MachineTest):
    # A fresh stick each run, with a file the page does not list.
    machine_options = {"stick_files": {"README.TXT": b"Settings profiles\r\n"}}
    advanced_mode_first = True

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        vm = cls.vm
        try:
            enter_setup(vm, SHOWN, settle=0, pause=0.4)
            open_profile_page(vm, True)
            cls.screen("page")
            cls.before_line = save(vm, "ctrl-f2", "BEFORE", "Foyer: settings text saved to")
            vm.key("ret")
            time.sleep(1.0)
            cls.profile_line = save(vm, "f2", "DAILY", "Foyer: profile saved to")
            vm.key("ret")
            time.sleep(1.0)
            cls.screen("saved")
            leave_profile_page(vm)

            # Performance Mode, the OC Tweaker's first row, to its next choice.
            click_tab(vm, OC_TWEAKER_TAB, OC_TWEAKER_FORM)
            keys(vm, "down", "ret", "down", "ret", pause=0.8)
            cls.screen("changed")

            open_profile_page(vm, False)
            save(vm, "ctrl-f2", "CHANGED", "Foyer: settings text saved to")
            vm.key("ret")
            time.sleep(1.0)
            cls.screen("listed")
            mark = len(vm.trace())
            rest_and_click(vm, *FIRST_FILE)
            time.sleep(1.0)
            vm.key("ret")  # Yes, load it
            cls.load_line = vm.wait_for_trace("Foyer: profile page tells", 20, mark)
            time.sleep(1.0)
            cls.screen("loaded")
            vm.key("ret")
            time.sleep(1.0)
            save(vm, "ctrl-f2", "AFTER", "Foyer: settings text saved to")
            vm.key("ret")
            time.sleep(1.0)
            leave_profile_page(vm)
            cls.trace_text = vm.trace()
        finally:
            vm.stop()

    def read(self, name):
        data = disks.read_file(self.vm.stick_image, name)
        self.assertIsNotNone(data, name)
        return data

    def test_the_profile_is_on_the_stick(self):
        self.assertIn("DAILY.CMO", self.profile_line)
        profile = self.read("DAILY.CMO")
        self.assertEqual(profile[:4], b"SETP")
        self.assertIn("Board: profile exported: EFI_SUCCESS", self.trace_text)

    def test_loading_brings_the_changed_setting_back(self):
        self.assertIn(LOADED, self.load_line)
        self.assertIn("Board: profile import: EFI_SUCCESS", self.trace_text)
        before = settings(self.read("BEFORE_setting.txt"))
        changed = settings(self.read("CHANGED_setting.txt"))
        after = settings(self.read("AFTER_setting.txt"))
        self.assertIn("Performance Mode [Normal]", before)
        self.assertNotIn("Performance Mode [Normal]", changed)
        self.assertTrue(any(line.startswith("Performance Mode [") for line in changed))
        self.assertEqual(after, before)

    def test_the_text_lists_the_settings(self):
        before = settings(self.read("BEFORE_setting.txt"))
        # Every line is "prompt [value]", the last one ended by CR LF too.
        self.assertEqual(before[-1], "")
        lines = before[:-1]
        self.assertGreater(len(lines), 20)
        for line in lines:
            self.assertRegex(line, r"^\S.* \[.*\]$")


def free_bytes(image):
    out = subprocess.run(["mdir", "-i", image, "::/"], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        if "bytes free" in line:
            return int(line.split("bytes free")[0].replace(",", "").replace(" ", ""))
    raise AssertionError(out)


class FullStick(MachineTest):
    """A stick with no room left: the file is made but nothing fits."""

    advanced_mode_first = True

    @classmethod
    def setUpClass(cls):
        folder = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
            os.path.abspath(__file__)))), "out", "vm", cls.__name__)
        os.makedirs(folder, exist_ok=True)
        stick = os.path.join(folder, "stick.img")
        disks.make_fat_image(stick, 2, "FULLUSB")
        disks.add_file(stick, "FILL.BIN", bytes(free_bytes(stick)))
        super().setUpClass()
        vm = cls.vm
        try:
            enter_setup(vm, SHOWN, settle=0, pause=0.4)
            open_profile_page(vm, True)
            mark = len(vm.trace())
            save(vm, "f2", "FULL", "Foyer: profile saved to")
            cls.told = vm.wait_for_trace("Foyer: profile page tells", 20, mark)
            cls.screen("failed")
            vm.key("ret")
            time.sleep(1.0)
            leave_profile_page(vm)
        finally:
            vm.stop()

    def test_the_save_fails_with_the_pages_message(self):
        self.assertEqual(free_bytes(self.vm.stick_image), 0)
        self.assertIn(SAVE_FAILED, self.told)
        data = disks.read_file(self.vm.stick_image, "FULL.CMO")
        self.assertFalse(data)


def damaged_profile():
    """A profile's header over a payload that is not the one it names."""
    return b"SETP\x01\x00\x02\x00" + bytes(8) + bytes(40)


class DamagedProfile(MachineTest):
    machine_options = {"stick_files": {"BAD.CMO": damaged_profile()}}
    advanced_mode_first = True

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        vm = cls.vm
        try:
            enter_setup(vm, SHOWN, settle=0, pause=0.4)
            open_profile_page(vm, True)
            mark = len(vm.trace())
            rest_and_click(vm, *FIRST_FILE)
            time.sleep(1.0)
            vm.key("ret")  # Yes, load it
            cls.told = vm.wait_for_trace("Foyer: profile page tells", 20, mark)
            cls.screen("refused")
            time.sleep(1.0)
            vm.key("ret")
            time.sleep(1.5)
            leave_profile_page(vm, by_key=False)
            cls.trace_text = vm.trace()
        finally:
            vm.stop()

    def test_the_driver_refuses_it_and_the_page_says_so(self):
        self.assertIn(LOAD_FAILED, self.told)
        self.assertIn("Board: profile import: EFI_VOLUME_CORRUPTED", self.trace_text)
        self.assertIn("Foyer: profile page left: EFI_SUCCESS", self.trace_text)


if __name__ == "__main__":
    import unittest
    unittest.main()
