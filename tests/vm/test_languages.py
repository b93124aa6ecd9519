"""The setup's language survives restarts, through all nine languages.

The system disk boots a test program that reports "PlatformLang", writes
the next code of "PlatformLangCodes" as setup's language question does and
restarts the machine. Each start must report the code chosen before the
restart, although the platform puts "PlatformLang" back to a language of
its own at every start. (LanguageChosenInSetup below takes the user's
road once: the setup's language list, then save and restart.) At the last
language the program returns; the
machine is stopped and its variable store read."""

import os
import re
import time
import unittest

from vmtest import BOARD_EFI, BOOT_TIMEOUT, OUT, STORE_SETTLED, Vm, require, open_setup_in_advanced_mode

GLOBAL = "8be4df61-93ca-11d2-aa0d-00e098032b8c"
BOARD_GUID = "ec87d643-eba4-4bb5-a1e5-3f3e36b20da9"
LANGUAGE_SWITCH_EFI = os.path.join(OUT, "language_switch.efi")
# The board's languages, in the order of its list.
LANGUAGES = ["en-US", "fr-FR", "zh-Hant", "zh-Hans", "ja-JP", "de-DE",
             "es-ES", "ru-RU", "ko-KR"]
FOUND = re.compile(r"Foyer language test: found (\S+)")
CHOSEN = re.compile(r"Foyer language test: chose (\S+): (\S+)")
LAST = "Foyer language test: last language, returning"
# Ten starts, each with the POST wait.
CYCLE_TIMEOUT = 10 * BOOT_TIMEOUT
MESSAGE_TIMEOUT = 30
ADVANCED_SHOWN = "Foyer: advanced mode shown"
# The setup's row of tabs (board/advanced_mode): the first six, and the
# least glyph pixels of each title.
TAB_LEFT, TAB_WIDTH, TAB_STEP, TAB_TOP, TAB_HEIGHT = 44, 120, 124, 81, 29
TABS = 6
GLYPH = 140
TAB_PIXELS = 30
SETTLE = 10

# The band of the console where the boot manager's message shows, and the
# least lit pixels of the Korean line there (the blank band has none).
MESSAGE_BAND = (0, 80, 1024, 300)
LIT = 100
MESSAGE_PIXELS = 300
ENGLISH_MESSAGE = "No option to boot to."
CELL_WIDTH = 8


def lit_width(screen, box):
    """Columns from the first to the last lit one in the box."""
    region = screen.crop(box).convert("L")
    columns = [x for x in range(region.width)
               if any(region.getpixel((x, y)) > LIT
                      for y in range(region.height))]
    return columns[-1] - columns[0] + 1 if columns else 0


def lit_pixels(screen, box):
    return sum(1 for value in screen.crop(box).convert("L").getdata()
               if value > LIT)


class LanguagesSurviveRestarts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        require(BOARD_EFI)
        require(LANGUAGE_SWITCH_EFI)
        cls.vm = Vm(name=cls.__name__, kernel=BOARD_EFI, usb_stick=False,
                    system_files={"EFI/BOOT/BOOTX64.EFI":
                                  LANGUAGE_SWITCH_EFI})
        open_setup_in_advanced_mode(cls.vm)
        cls.vm.start()
        try:
            deadline = time.monotonic() + CYCLE_TIMEOUT
            while LAST not in cls.vm.trace():
                if time.monotonic() > deadline:
                    raise TimeoutError("the languages were not all chosen:\n"
                                       + cls.vm.trace()[-3000:])
                time.sleep(1)
            cls.trace = cls.vm.trace()
            deadline = time.monotonic() + MESSAGE_TIMEOUT
            while True:
                cls.message = cls.vm.screen()
                if (lit_pixels(cls.message, MESSAGE_BAND) >= MESSAGE_PIXELS
                        or time.monotonic() > deadline):
                    break
                time.sleep(1)
            cls.message.save(os.path.join(cls.vm.folder, "korean.png"),
                             "PNG")
            cls.setup = cls.enter_setup()
        finally:
            cls.vm.stop()
        cls.variables = cls.vm.variables()

    @classmethod
    def enter_setup(cls):
        """The setup's first screen after a restart, or None."""
        after = len(cls.vm.trace())
        cls.vm.restart()
        deadline = time.monotonic() + BOOT_TIMEOUT
        while ADVANCED_SHOWN not in cls.vm.trace()[after:]:
            if time.monotonic() > deadline:
                return None
            cls.vm.key("delete")
            time.sleep(0.4)
        time.sleep(SETTLE)
        screen = cls.vm.screen()
        screen.save(os.path.join(cls.vm.folder, "setup.png"), "PNG")
        return screen

    def test_the_setup_tabs_show_their_korean_names(self):
        self.assertIsNotNone(self.setup, "setup was not entered")
        titles = []
        for tab in range(TABS):
            left = TAB_LEFT + tab * TAB_STEP
            box = (left, TAB_TOP, left + TAB_WIDTH, TAB_TOP + TAB_HEIGHT)
            region = self.setup.crop(box).convert("L")
            self.assertGreater(sum(1 for v in region.getdata() if v > GLYPH),
                               TAB_PIXELS, tab)
            titles.append(region.tobytes())
        self.assertEqual(len(set(titles)), TABS, "six different titles")

    def test_each_start_finds_the_language_chosen_before_the_restart(self):
        found = FOUND.findall(self.trace)
        chosen = CHOSEN.findall(self.trace)
        self.assertEqual([code for code, _ in chosen], LANGUAGES)
        self.assertEqual({status for _, status in chosen}, {"EFI_SUCCESS"})
        # The first start finds the platform's own choice; every later one
        # the code chosen before it.
        self.assertNotIn(found[0], LANGUAGES[1:])
        self.assertEqual(found[1:], LANGUAGES)

    def test_the_korean_message_renders(self):
        self.assertGreaterEqual(lit_pixels(self.message, MESSAGE_BAND),
                                MESSAGE_PIXELS)
        # Its Hangul take two cells each: the line runs well past the
        # width of the English one, so it is not the English fallback.
        self.assertGreater(lit_width(self.message, MESSAGE_BAND),
                           (len(ENGLISH_MESSAGE) + 2) * CELL_WIDTH)

    def test_the_last_choice_is_stored(self):
        attributes, data = self.variables[("PlatformLang", GLOBAL)]
        self.assertEqual(data, b"ko-KR\0")
        self.assertTrue(attributes & 1, "non-volatile")


# The language button of the setup's top bar, and the row of Japanese in
# its list (the board's order).
LANGUAGE_BUTTON = (351, 34)
SCREEN = (1024, 768)
JAPANESE_ROW = LANGUAGES.index("ja-JP")
STEP = 0.4


class LanguageChosenInSetup(unittest.TestCase):
    """The user's road: the top bar's language list, then F10 and Ok save
    and restart; after the restart the store holds the language."""

    @classmethod
    def setUpClass(cls):
        require(BOARD_EFI)
        cls.vm = Vm(name=cls.__name__, kernel=BOARD_EFI)
        open_setup_in_advanced_mode(cls.vm)
        cls.vm.start()
        try:
            cls.vm.wait_for_trace("Foyer: console complete", BOOT_TIMEOUT)
            deadline = time.monotonic() + BOOT_TIMEOUT
            while ADVANCED_SHOWN not in cls.vm.trace():
                if time.monotonic() > deadline:
                    raise TimeoutError("setup was not entered:\n"
                                       + cls.vm.trace()[-2000:])
                cls.vm.key("delete")
                time.sleep(STEP)
            time.sleep(SETTLE / 2)
            cls.vm.click(*LANGUAGE_BUTTON, size=SCREEN)
            time.sleep(SETTLE / 5)
            for _ in range(JAPANESE_ROW):
                cls.vm.key("Down")
                time.sleep(STEP)
            cls.vm.key("ret")
            time.sleep(SETTLE / 5)
            cls.vm.key("F10")
            time.sleep(SETTLE / 5)
            after = len(cls.vm.trace())
            cls.vm.key("ret")
            # The save restarts the machine; the store is read once the
            # next start has finished writing it.
            cls.vm.wait_for_trace(STORE_SETTLED, BOOT_TIMEOUT, after)
        finally:
            cls.vm.stop()
        cls.variables = cls.vm.variables()

    def test_the_choice_is_stored_and_kept_by_the_board(self):
        self.assertEqual(self.variables[("PlatformLang", GLOBAL)][1],
                         b"ja-JP\0")
        self.assertEqual(self.variables[("BoardLanguage", BOARD_GUID)][1],
                         b"ja-JP\0")


if __name__ == "__main__":
    unittest.main()
