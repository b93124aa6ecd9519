"""The calendar of the advanced mode opens the date and time page. There,
29 February 2020 with the year then changed to 2021 is saved as
28 February 2021, and the clock reads it back when the page opens again;
the keyboard alone does the same, and a 31st typed in April is saved as
the 30th."""

import re
import time

from vmtest import BOOT_TIMEOUT, MachineTest

ENTERED = "Foyer: graphical setup at "
FRAME_SHOWN = "Foyer: advanced mode shown"
PAGE_SHOWS = "Foyer: date and time page shows "
CLOCK_SET = "Foyer: clock set to "

# Places on the 1024 x 768 screen: the calendar in the top bar, and the
# page's month, day and year fields and its Save and Cancel buttons.
CALENDAR = (140, 36)
MONTH = (420, 369)
DAY = (512, 369)
YEAR = (604, 369)
SAVE = (612, 530)
CANCEL = (732, 530)


class DateAndTimePage(MachineTest):
    advanced_mode_first = True

    def enter_setup(self):
        if FRAME_SHOWN in self.vm.trace():
            return
        self.vm.wait_for_trace("Foyer: console complete", BOOT_TIMEOUT)
        deadline = time.monotonic() + 60
        while ENTERED not in self.vm.trace():
            self.assertLess(time.monotonic(), deadline, "no setup entry")
            self.vm.key("F2")
            time.sleep(0.3)
        self.vm.wait_for_trace(FRAME_SHOWN, BOOT_TIMEOUT)
        # F2 is also the setup's key for the previous values: a press that
        # came after the entry asks for that, and its pop-up, which takes
        # the pointer, is closed first.
        time.sleep(1.0)
        if "Foyer: asked to confirm" in self.vm.trace():
            self.vm.key("esc")
            time.sleep(1.0)

    def shown_dates(self):
        return re.findall(re.escape(PAGE_SHOWS) + r"(\d{4}-\d\d-\d\d)",
                          self.vm.trace())

    def open_page(self):
        before = len(self.shown_dates())
        deadline = time.monotonic() + 30
        while len(self.shown_dates()) == before:
            self.assertLess(time.monotonic(), deadline, "no date page")
            self.vm.click(*CALENDAR)
            time.sleep(1)
        return self.shown_dates()[-1]

    def enter(self, field, text):
        self.vm.click(*field)
        time.sleep(0.3)
        self.vm.type_text(text)
        time.sleep(0.3)

    def test_a_leap_day_moved_to_2021_is_saved_as_the_28th(self):
        self.enter_setup()
        self.open_page()
        self.screen("date_page")
        self.enter(YEAR, "2020")
        self.enter(MONTH, "2")
        self.enter(DAY, "29")
        self.enter(YEAR, "2021")
        self.screen("date_page_edited")
        # Leaving the year field for Save stores the year first.
        saved_at = len(self.vm.trace())
        self.vm.click(*SAVE)
        line = self.vm.wait_for_trace(CLOCK_SET, 30, after=saved_at)
        self.assertIn(CLOCK_SET + "2021-02-28", line)
        time.sleep(1)
        self.assertEqual(self.open_page(), "2021-02-28")
        self.screen("date_page_read_back")
        # The page takes the pointer while it is up: close it for the next.
        self.vm.click(*CANCEL)
        time.sleep(1)

    def set_by_keys(self, keys):
        """Types keys on the open page and returns the date it set."""
        set_before = self.vm.trace().count(CLOCK_SET)
        for key in keys:
            if key.isdigit():
                self.vm.type_text(key)
            else:
                self.vm.key(key)
            time.sleep(0.4)
        deadline = time.monotonic() + 30
        while self.vm.trace().count(CLOCK_SET) == set_before:
            self.assertLess(time.monotonic(), deadline, "the clock was not set")
            time.sleep(0.5)
        last = [line for line in self.vm.trace().splitlines()
                if CLOCK_SET in line][-1]
        return last.split(CLOCK_SET)[1][:10]

    def test_the_keyboard_alone_sets_the_clock(self):
        self.enter_setup()
        self.open_page()
        # The month has the focus; Left and Right move within the date,
        # Tab to the next group: the time, then the buttons.
        self.assertEqual(self.set_by_keys(
            ["right", "right", "2020", "left", "left", "2", "right", "29",
             "right", "2021", "tab", "tab", "ret"]), "2021-02-28")

    def test_a_day_past_the_month_is_cut_to_its_last(self):
        self.enter_setup()
        self.open_page()
        self.assertEqual(self.set_by_keys(
            ["right", "right", "2021", "left", "left", "4", "right", "31",
             "tab", "tab", "ret"]), "2021-04-30")
