"""Another driver's dialogs opened from the keyboard, on a machine with a
USB keyboard, whose firmware repeats a key that is held down: Enter held
on the question test application's "Show Dialogs" action opens the post
menu, which waits for a fresh key instead of taking the repeats as a
choice; the menu and the message box answer the keys pressed after them,
and once the progress pop-up closes the page has its focus on the row
that opened the dialogs again. A link whose callback shows a menu without
a legend ("Fruit Basket") has the menu show the link's help instead."""

import time
import unittest

from test_questions import (AWAY, CLICK_HOLD, MAIN_FORM, PROMPT_X, row_centre, QUESTION_EFI, ROW,
                            ROW_HEIGHT, ROW_TOP, SCREEN, focused_rows)
from vmtest import BOARD_EFI, BOOT_TIMEOUT, FRAME_TICKING, Vm, require, settled_screen

# Longer than the firmware waits before it repeats a held key.
HELD_MS = 1200
ANSWER = "question app: post menu"
# Where the dialogs show, above the row that opens them.
DIALOG_AREA = (260, 180, 760, 490)
# The line under the menu's title: its legend or help.
MENU_HELP_LINE = (310, 232, 712, 260)
BASKET_ROW = ROW["basket"]
LONG_FORM = 50


def dialog_pixels(screen):
    return list(screen.crop(DIALOG_AREA).getdata())


def focused_on_row(screen, index):
    band = focused_rows(screen)
    top = ROW_TOP + index * ROW_HEIGHT
    return bool(band) and top <= band[0] < top + ROW_HEIGHT


class DialogsFromTheKeyboard(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for path in (BOARD_EFI, QUESTION_EFI):
            require(path)
        cls.vm = Vm(name=cls.__name__, kernel=BOARD_EFI, usb_stick=False,
                    system_files={"EFI/BOOT/BOOTX64.EFI": QUESTION_EFI},
                    extra_args=["-device", "usb-kbd,bus=xhci.0"])
        cls.vm.start()
        cls.vm.wait_for_trace(f"Foyer: form {MAIN_FORM} shown", BOOT_TIMEOUT)

    @classmethod
    def tearDownClass(cls):
        cls.vm.stop()

    def settled(self, label, condition=None):
        self.vm.mouse_move(*AWAY, size=SCREEN)
        return settled_screen(self.vm, condition, FRAME_TICKING, label=label)

    def click(self, x, y):
        # The setup samples the buttons once a turn: a press shorter than
        # a busy turn would go unseen.
        self.vm.mouse_move(x, y, size=SCREEN)
        self.vm.button("left", True)
        time.sleep(CLICK_HOLD)
        self.vm.button("left", False)

    def key(self, name, **hold):
        self.vm.key(name, **hold)
        self.settled(f"after_{name}")

    def test_a_held_enter_chooses_nothing_and_the_focus_comes_back(self):
        dialogs = ROW["dialogs"]
        self.vm.key("end")
        self.settled("last_row", lambda s: focused_on_row(s, BASKET_ROW))
        self.vm.key("up")
        page = self.settled("focused", lambda s: focused_on_row(s, dialogs))

        mark = len(self.vm.trace())
        self.vm.key("ret", hold_ms=HELD_MS)
        self.vm.wait_for_trace("question app: dialogs", 20, mark)
        self.settled("menu", lambda s: dialog_pixels(s) != dialog_pixels(page))
        self.assertNotIn(ANSWER, self.vm.trace()[mark:], "the held Enter chose an entry")

        self.key("down")
        self.vm.key("ret")
        self.vm.wait_for_trace(f"{ANSWER} EFI_SUCCESS 1", 20, mark)
        self.settled("message_box", lambda s: dialog_pixels(s) != dialog_pixels(page))
        self.key("right")
        self.vm.key("ret")
        self.vm.wait_for_trace("question app: message box EFI_SUCCESS 1", 20, mark)
        self.vm.wait_for_trace("question app: popup closed EFI_SUCCESS", 30, mark)

        after = self.settled("returned", lambda s: dialog_pixels(s) == dialog_pixels(page))
        self.assertTrue(focused_on_row(after, dialogs),
                        f"the focus is not on the row that opened the dialogs: {focused_rows(after)[:1]}")

    def test_b_the_focus_comes_back_to_a_clicked_row(self):
        dialogs = ROW["dialogs"]
        self.vm.key("home")
        page = self.settled("top", lambda s: focused_on_row(s, 0))
        mark = len(self.vm.trace())
        self.click(PROMPT_X, row_centre(dialogs))
        self.vm.wait_for_trace("question app: dialogs", 20, mark)
        self.settled("clicked_menu", lambda s: dialog_pixels(s) != dialog_pixels(page))
        self.vm.key("ret")
        self.vm.wait_for_trace(f"{ANSWER} EFI_SUCCESS 0", 20, mark)
        self.settled("clicked_message_box", lambda s: dialog_pixels(s) != dialog_pixels(page))
        # The box came up under the Enter just pressed: a second Enter this
        # soon would count as that key held down, so the answer is "No".
        self.key("right")
        self.vm.key("ret")
        self.vm.wait_for_trace("question app: message box EFI_SUCCESS 1", 20, mark)
        self.vm.wait_for_trace("question app: popup closed EFI_SUCCESS", 30, mark)
        after = self.settled("clicked_returned", lambda s: dialog_pixels(s) == dialog_pixels(page))
        self.assertTrue(focused_on_row(after, dialogs),
                        f"the focus is not on the clicked row: {focused_rows(after)[:1]}")

    def test_c_a_links_menu_without_a_legend_shows_the_links_help(self):
        self.vm.key("home")
        page = self.settled("before_basket", lambda s: focused_on_row(s, 0))
        mark = len(self.vm.trace())
        self.click(PROMPT_X, row_centre(BASKET_ROW))
        self.vm.wait_for_trace("question app: basket", 20, mark)
        menu = self.settled("basket_menu", lambda s: dialog_pixels(s) != dialog_pixels(page))
        help_line = menu.crop(MENU_HELP_LINE).convert("L")
        self.assertGreater(sum(1 for level in help_line.getdata() if level > 120), 100,
                           "no help under the menu's title")
        self.key("down")
        self.vm.key("ret")
        self.vm.wait_for_trace("question app: basket EFI_SUCCESS 1", 20, mark)
        # The callback took the link: its page opens.
        self.vm.wait_for_trace(f"Foyer: form {LONG_FORM} shown", 20, mark)
        mark = len(self.vm.trace())
        self.vm.key("esc")
        self.vm.wait_for_trace(f"Foyer: form {MAIN_FORM} shown", 20, mark)


if __name__ == "__main__":
    unittest.main()
