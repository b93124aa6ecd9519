"""Every kind of question in the graphical setup, used with keys and mouse
as a person would. The question test application (out/question_app.efi,
booted from the system disk once POST is over) shows its formset through
SendForm and traces each CHANGING and CHANGED its driver hears:

1. one-ofs of 1, 25 and 300 options by Enter and arrows, by "+" and "-"
   and by mouse; the driver refuses one option and the old one returns;
2. numbers: 10..100 step 5 rounds 23 to 20 and refuses 300 with one
   "Invalid Input Range" box; -100..100 takes 5 and goes below 0;
   hexadecimal and 64-bit values arrive whole;
3. a checkbox hides one row and greys another, and the rows below move up;
4. a page of 60 rows keeps its focused row in view under arrows, page
   keys and the wheel, scrolls when its rows or its thumb are dragged,
   and stops at both ends;
5. the driver's post menu, message box and progress pop-up show as the
   setup's dialogs, answer what was chosen, and the page returns.

Saving hands the driver its store, which it keeps as the variable
"QuestCfg"; the test reads it back after the machine stops. Screenshots
stay in out/vm/QuestionsByKeysAndMouse/."""

import os
import re
import struct
import time
import unittest

from vmtest import BOARD_EFI, BOOT_TIMEOUT, OUT, Vm, require

QUESTION_EFI = os.path.join(OUT, "question_app.efi")
STORE = ("QuestCfg", "3e5b9d20-7c41-4a86-9d12-6b4f21c8703b")
SCREEN = (1024, 768)
MAIN_FORM = 49
LONG_FORM = 50
CHANGE = re.compile(r"question app: (changing|changed) ([0-9a-f]+) ([0-9a-f]+)")

# Question ids (tests/vm/question_app/question_forms.h).
SINGLE, TWENTY_FIVE, THREE_HUNDRED = 0x3101, 0x3102, 0x3103
STEPPED, SIGNED, HEX, WIDE, HIDE_AND_GREY = 0x3104, 0x3105, 0x3106, 0x3107, 0x3108
REFUSED_CHOICE = 13

# The main form's rows, top to bottom.
ROW = {name: index for index, name in enumerate((
    "single", "twenty_five", "three_hundred", "stepped", "signed", "hex",
    "wide", "hide_and_grey", "hidden", "greyed", "after", "long_page",
    "dialogs", "basket"))}
ROW_TOP, ROW_HEIGHT = 119, 32
PROMPT_X, FIELD_X, SWITCH_ON_X, SWITCH_OFF_X = 60, 660, 548, 604
PAGE_AREA = (4, 112, 820, 576)
SCROLL_BAR_X = 824
LIST_AREA = (522, 182, 806, 462)   # the combos' lists below their fields
LIST_ROW = 24
AWAY = (300, 650)                  # the pointer's place while looking
DIALOG_AREA = (260, 180, 760, 590)

FOCUSED = (0x17, 0x43, 0x3E)
BAR_FILL = (0x3D, 0xD6, 0xB5)      # a progress bar's fill: the theme's accent
CLOSE = 12
KEY_PAUSE = 0.5                    # keys closer together make one burst
CLICK_HOLD = 0.2
SETTLE = 1.5


def near(pixel, colour, close=CLOSE):
    return all(abs(a - b) <= close for a, b in zip(pixel, colour))


def row_centre(index):
    return ROW_TOP + index * ROW_HEIGHT + 13


def prompt_box(index):
    top = ROW_TOP + index * ROW_HEIGHT
    return (16, top + 3, 400, top + 29)


def field_box(index):
    top = ROW_TOP + index * ROW_HEIGHT
    return (522, top + 2, 806, top + 28)


def focused_rows(screen, box=PAGE_AREA):
    """The y of each pixel row of the box that has the focus colour a third
    of the way across: the focused row's band, empty when it is out of
    sight."""
    left, top, right, bottom = box
    x = left + (right - left) // 3
    return [y for y in range(top, bottom)
            if near(screen.getpixel((x, y)), FOCUSED)]


def thumb_top(screen):
    """Where the page's scroll thumb starts; None without one."""
    for y in range(PAGE_AREA[1], PAGE_AREA[3]):
        if sum(screen.getpixel((SCROLL_BAR_X, y))) > 3 * 200:
            return y
    return None


def brightest(image):
    return max(image.convert("L").getdata())


def store_value(data, offset, size):
    return int.from_bytes(data[offset:offset + size], "little")


class QuestionsByKeysAndMouse(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for path in (BOARD_EFI, QUESTION_EFI):
            require(path)
        cls.vm = Vm(name=cls.__name__, kernel=BOARD_EFI, usb_stick=False,
                    system_files={"EFI/BOOT/BOOTX64.EFI": QUESTION_EFI})
        cls.vm.start()
        cls.vm.wait_for_trace("question app: calling SendForm", BOOT_TIMEOUT)
        cls.vm.wait_for_trace(f"Foyer: form {MAIN_FORM} shown", 90)
        time.sleep(2 * SETTLE)

    @classmethod
    def tearDownClass(cls):
        if cls.vm.running():
            cls.vm.stop()

    # Looking and acting.

    @classmethod
    def screen(cls, label):
        cls.vm.mouse_move(*AWAY, size=SCREEN)
        time.sleep(0.3)
        image = cls.vm.screen()
        image.save(os.path.join(cls.vm.folder, f"{label}.png"), "PNG")
        return image.convert("RGB")

    def press(self, *keys):
        for key in keys:
            self.vm.key(key)
            time.sleep(KEY_PAUSE)

    def type_slowly(self, text):
        for character in text:
            self.vm.type_text(character)
            time.sleep(KEY_PAUSE)

    def click(self, x, y):
        # The setup samples the buttons once a turn: a press shorter than
        # a busy turn would go unseen.
        self.vm.mouse_move(x, y, size=SCREEN)
        self.vm.button("left", True)
        time.sleep(CLICK_HOLD)
        self.vm.button("left", False)
        time.sleep(KEY_PAUSE)

    def focus_row(self, index):
        """Clicks the row's prompt and checks that the row took the focus."""
        self.click(PROMPT_X, row_centre(index))
        time.sleep(SETTLE)
        band = focused_rows(self.screen(f"focus_row_{index}"))
        top = ROW_TOP + index * ROW_HEIGHT
        self.assertTrue(band and top <= band[0] < top + ROW_HEIGHT,
                        f"a click on row {index} does not focus it")

    def mark(self):
        return len(self.vm.trace())

    def changes(self, mark):
        """(action, question, value) the driver heard since mark."""
        return [(action, int(question, 16), int(value, 16))
                for action, question, value
                in CHANGE.findall(self.vm.trace()[mark:])]

    def heard(self, mark, question, value, timeout=10):
        """Waits for CHANGING and then CHANGED of value."""
        deadline = time.monotonic() + timeout
        wanted = [("changing", question, value), ("changed", question, value)]
        while time.monotonic() < deadline:
            seen = [c for c in self.changes(mark) if c[1] == question]
            if seen[-2:] == wanted:
                return
            time.sleep(0.2)
        self.fail(f"question {question:#x}: wanted {wanted}, the driver "
                  f"heard {self.changes(mark)}")

    def enter_number(self, row, text, erase=4):
        self.click(FIELD_X, row_centre(ROW[row]))
        self.press(*["backspace"] * erase)
        self.type_slowly(text)
        self.press("ret")

    # 1. One-of questions.

    def test_1_one_of_by_keys_by_plus_and_minus_and_by_mouse(self):
        row = ROW["twenty_five"]
        self.focus_row(row)
        mark = self.mark()
        self.press("ret", "down", "down", "ret")
        self.heard(mark, TWENTY_FIVE, 2)
        self.press("plus")
        self.heard(mark, TWENTY_FIVE, 3)
        self.press("minus")
        self.heard(mark, TWENTY_FIVE, 2)

        # The mouse: the list opens on the chosen row; two rows below it.
        time.sleep(SETTLE)
        self.click(FIELD_X, row_centre(row))
        time.sleep(SETTLE)
        opened = self.screen("twenty_five_open")
        band = focused_rows(opened, LIST_AREA)
        self.assertTrue(band, "the list shows its chosen row")
        mark = self.mark()
        self.click(600, (band[0] + band[-1]) // 2 + 2 * LIST_ROW)
        self.heard(mark, TWENTY_FIVE, 4)

        # Up to the option before the refused one, then the refused one.
        for value in range(5, REFUSED_CHOICE):
            self.press("plus")
            self.heard(mark, TWENTY_FIVE, value)
        time.sleep(SETTLE)
        before = self.screen("before_refusal").crop(field_box(row))
        mark = self.mark()
        self.press("plus")
        self.vm.wait_for_trace(f"question app: refused {TWENTY_FIVE:x} "
                               f"{REFUSED_CHOICE:x}", 10, mark)
        time.sleep(SETTLE)
        after = self.screen("after_refusal").crop(field_box(row))
        self.assertEqual(list(after.getdata()), list(before.getdata()),
                         "the refused option does not stay shown")
        self.assertNotIn(("changed", TWENTY_FIVE, REFUSED_CHOICE),
                         self.changes(mark))

    def test_1_one_of_lists_of_one_and_three_hundred(self):
        self.focus_row(ROW["single"])
        mark = self.mark()
        self.press("ret", "ret")
        self.heard(mark, SINGLE, 7)
        mark = self.mark()
        self.press("plus")       # wraps round to the only option
        self.heard(mark, SINGLE, 7)

        row = ROW["three_hundred"]
        time.sleep(SETTLE)
        self.focus_row(row)
        mark = self.mark()
        self.press("ret", "end", "ret")
        self.heard(mark, THREE_HUNDRED, 299)
        self.press("minus")
        self.heard(mark, THREE_HUNDRED, 298)
        # Opened again, the list shows option 299 of 300 highlighted.
        self.press("ret")
        time.sleep(SETTLE)
        opened = self.screen("three_hundred_open")
        self.assertTrue(focused_rows(opened, LIST_AREA))
        self.press("esc")
        self.assertEqual(self.changes(mark)[-1], ("changed", THREE_HUNDRED, 298))

    # 2. Numbers.

    def test_2_a_stepped_number_rounds_down_and_refuses_300_once(self):
        row = ROW["stepped"]
        mark = self.mark()
        self.enter_number("stepped", "23")
        self.heard(mark, STEPPED, 20)
        time.sleep(SETTLE)
        shown = self.screen("stepped_20")
        twenty = shown.crop(field_box(row))

        mark = self.mark()
        self.enter_number("stepped", "300")
        time.sleep(SETTLE)
        refused = self.screen("invalid_input_range")
        dialog = refused.crop(DIALOG_AREA)
        page = shown.crop(DIALOG_AREA)
        differing = sum(1 for a, b in zip(dialog.getdata(), page.getdata())
                        if a != b)
        self.assertGreater(differing, 10000, "no box over the page")
        self.press("ret")
        time.sleep(2 * SETTLE)
        back = self.screen("after_invalid_input_range")
        # One box only, and the old value shows again.
        self.assertEqual(list(back.crop((16, 290, 500, 560)).getdata()),
                         list(shown.crop((16, 290, 500, 560)).getdata()))
        self.assertEqual(list(back.crop(field_box(row)).getdata()),
                         list(twenty.getdata()))
        self.assertEqual([c for c in self.changes(mark) if c[2] != 20], [])

    def test_2_a_signed_number_takes_5_and_goes_below_zero(self):
        mark = self.mark()
        self.enter_number("signed", "5")
        self.heard(mark, SIGNED, 5)
        for value in (4, 3, 2, 1, 0, 0xFF):
            self.press("minus")
            self.heard(mark, SIGNED, value)

    def test_2_hexadecimal_and_64_bit_numbers_arrive_whole(self):
        mark = self.mark()
        self.enter_number("hex", "beef")
        self.heard(mark, HEX, 0xBEEF)
        self.enter_number("wide", "12345678901234567890")
        self.heard(mark, WIDE, 12345678901234567890, timeout=20)

    # 3. Conditions.

    def test_3_a_checkbox_hides_one_row_greys_another_and_moves_the_rest_up(self):
        before = self.screen("checkbox_clear")
        mark = self.mark()
        self.click(SWITCH_ON_X, row_centre(ROW["hide_and_grey"]))
        self.heard(mark, HIDE_AND_GREY, 1)
        time.sleep(SETTLE)
        set_ = self.screen("checkbox_set")
        hidden, greyed, after = ROW["hidden"], ROW["greyed"], ROW["after"]
        # The greyed row takes the hidden one's place, dimmer than it was.
        self.assertNotEqual(list(set_.crop(prompt_box(hidden)).getdata()),
                            list(before.crop(prompt_box(greyed)).getdata()))
        self.assertLess(brightest(set_.crop(prompt_box(hidden))),
                        brightest(before.crop(prompt_box(greyed))) - 40)
        # Every row after it moved up by one.
        for index in range(after, ROW["dialogs"] + 1):
            self.assertEqual(
                list(set_.crop(prompt_box(index - 1)).getdata()),
                list(before.crop(prompt_box(index)).getdata()), index)

        self.click(SWITCH_OFF_X, row_centre(ROW["hide_and_grey"]))
        self.heard(mark, HIDE_AND_GREY, 0)
        time.sleep(SETTLE)
        clear = self.screen("checkbox_clear_again")
        for index in range(hidden, ROW["dialogs"] + 1):
            self.assertEqual(list(clear.crop(prompt_box(index)).getdata()),
                             list(before.crop(prompt_box(index)).getdata()),
                             index)

    # 4. A page taller than the screen.

    def assert_focus_in_view(self, label):
        screen = self.screen(label)
        self.assertTrue(focused_rows(screen), f"{label}: focus out of sight")
        return screen

    def drag(self, x, start, end):
        self.vm.mouse_move(x, start, size=SCREEN)
        time.sleep(0.2)
        self.vm.button("left", True)
        time.sleep(0.2)
        for step in range(1, 9):
            self.vm.mouse_move(x, start + (end - start) * step // 8,
                               size=SCREEN)
            time.sleep(0.1)
        self.vm.button("left", False)
        time.sleep(SETTLE)

    def test_4_a_long_page_keeps_its_focus_in_view_and_stops_at_both_ends(self):
        mark = self.mark()
        self.click(PROMPT_X, row_centre(ROW["long_page"]))
        self.vm.wait_for_trace(f"Foyer: form {LONG_FORM} shown", 10, mark)
        time.sleep(SETTLE)
        top = thumb_top(self.assert_focus_in_view("long_top"))
        self.assertIsNotNone(top, "a page of 60 rows has a scroll bar")

        for step in range(16):
            self.press("down")
        screen = self.assert_focus_in_view("long_down_16")
        self.assertGreater(thumb_top(screen), top)
        self.press("pgdn")
        self.assert_focus_in_view("long_page_down")
        self.press("end")
        time.sleep(SETTLE)
        bottom = self.assert_focus_in_view("long_end")
        self.press("down", "down", "pgdn")
        time.sleep(SETTLE)
        still = self.assert_focus_in_view("long_past_end")
        self.assertEqual(thumb_top(still), thumb_top(bottom))
        self.assertEqual(focused_rows(still), focused_rows(bottom))

        for step in range(4):
            self.press("pgup")
            self.assert_focus_in_view(f"long_page_up_{step}")
        self.press("home", "up", "up")
        time.sleep(SETTLE)
        self.assertEqual(thumb_top(self.assert_focus_in_view("long_home")), top)

        self.vm.mouse_move(*AWAY, size=SCREEN)
        self.vm.wheel(-20)
        time.sleep(SETTLE)
        turned = self.assert_focus_in_view("long_wheel_down")
        self.assertGreater(thumb_top(turned), top)
        self.vm.wheel(30)
        time.sleep(SETTLE)
        self.assertEqual(thumb_top(self.assert_focus_in_view("long_wheel_up")),
                         top)

        # Dragging the rows up scrolls down; dragging them down twice as
        # far brings the top back and goes no further.
        self.drag(300, 520, 260)
        dragged = self.screen("long_dragged")
        self.assertGreater(thumb_top(dragged), top)
        self.drag(300, 200, 560)
        self.drag(300, 200, 560)
        self.assertEqual(thumb_top(self.screen("long_dragged_back")), top)

        # Dragging the thumb down takes the page down with it.
        self.drag(SCROLL_BAR_X, top + 10, top + 130)
        self.assertGreater(thumb_top(self.screen("long_thumb_dragged")), top)

        mark = self.mark()
        self.press("esc")
        self.vm.wait_for_trace(f"Foyer: form {MAIN_FORM} shown", 10, mark)
        time.sleep(SETTLE)

    # 5. Another driver's boxes.

    def test_5_another_drivers_menu_box_and_progress_show_and_answer(self):
        rows = (0, 112, 836, ROW_TOP + ROW["long_page"] * ROW_HEIGHT)
        before = self.screen("before_dialogs").crop(rows)
        mark = self.mark()
        self.click(PROMPT_X, row_centre(ROW["dialogs"]))
        self.vm.wait_for_trace("question app: dialogs", 10, mark)
        time.sleep(SETTLE)
        menu = self.screen("post_menu")
        self.assertNotEqual(list(menu.crop(rows).getdata()),
                            list(before.getdata()), "no menu over the page")
        self.press("down", "ret")
        self.vm.wait_for_trace("question app: post menu EFI_SUCCESS 1", 10,
                               mark)
        time.sleep(SETTLE)
        self.screen("message_box")
        self.press("right", "ret")
        self.vm.wait_for_trace("question app: message box EFI_SUCCESS 1", 10,
                               mark)
        self.vm.wait_for_trace("question app: popup at 28", 10, mark)
        time.sleep(SETTLE)
        progress = self.screen("progress").crop(DIALOG_AREA)
        bar = sum(1 for pixel in progress.getdata()
                  if near(pixel, BAR_FILL, 24))
        self.assertGreater(bar, 1000, "no progress bar")
        self.vm.wait_for_trace("question app: popup closed EFI_SUCCESS", 15,
                               mark)
        time.sleep(SETTLE)
        after = self.screen("after_dialogs").crop(rows)
        self.assertEqual(list(after.getdata()), list(before.getdata()),
                         "the page does not return as it was")

    # Saving.

    def test_6_saving_hands_the_driver_every_value_whole(self):
        mark = self.mark()
        self.press("F10")
        time.sleep(SETTLE)
        self.screen("save_box")
        self.press("ret")
        self.vm.wait_for_trace("question app: stored EFI_SUCCESS", 30, mark)
        self.vm.stop()
        attributes, data = self.vm.variables()[STORE]
        self.assertEqual(data[0], 7)
        self.assertEqual(data[1], REFUSED_CHOICE - 1)
        self.assertEqual(store_value(data, 2, 2), 298)
        self.assertEqual(data[4], 20)
        self.assertEqual(struct.unpack_from("<b", data, 5)[0], -1)
        self.assertEqual(store_value(data, 6, 2), 0xBEEF)
        self.assertEqual(store_value(data, 8, 8), 12345678901234567890)
        self.assertEqual(data[16], 0)


if __name__ == "__main__":
    unittest.main()
