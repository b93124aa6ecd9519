"""Forms we did not write, kept across a restart: from the Advanced page's
links to the other drivers' formsets, the keys set the stock iSCSI
driver's initiator name, and the mouse turns on the stock IPv4 form's
"Configured" and opens its address boxes for a fixed address, mask and
gateway; F10 and Ok save through each driver's own configuration access.
After the restart both forms show the new values, and the drivers' own
variables hold them: "I_NAME" the name, the network card's IPv4
configuration variable the fixed policy and the addresses. Screenshots stay in
out/vm/StockForms/."""

import struct
import time

from vmtest import (BOOT_TIMEOUT, SCREEN, STORE_SETTLED, MachineTest, clear_easy_mode_at_entry, enter_setup,
                    rest_and_click)

ENTERED = "Foyer: advanced mode shown"
ADVANCED_FORM = 10009
# The frame's geometry (board/advanced_mode).
TAB_LEFT, TAB_STEP, TAB_WIDTH, TAB_TOP, TAB_HEIGHT = 44, 124, 120, 81, 29
ADVANCED_TAB = 3
ROW_TOP, ROW_HEIGHT = 119, 32
VALUE_BOX = (520, 4, 800, 28)   # within a row
SWITCH_X = 548
SWITCH_BOX = (SWITCH_X - 28, 6, SWITCH_X + 28, 26)   # within a row
# The address texts' part of a value box, left of where the pointer was
# when the last one was typed.
ADDRESS_BOX = (520, 4, 660, 28)
RESTING_POINTER = (700, 650)  # over the help line, away from every row
# The Advanced page: seven links of the board's own, then the other
# drivers' formsets in the order the firmware registered them.
ISCSI_LINK_ROW = 12
IPV4_LINK_ROW = 18
WALK_ATTEMPTS = 3
ISCSI_TITLE = "iSCSI Configuration"
IPV4_TITLE = "IPv4 Network Configuration"
# A name without "-": that key commits a text box's entry.
INITIATOR_NAME = "iqn.2026.com.example:foyer"
ISCSI_GUID = "59324945-ec44-4c0d-b1cd-9db139df070c"
IP4_CONFIG_GUID = "5b446ed1-e30b-4faa-871a-3654eca36080"
POLICY_ITEM, STATIC_POLICY = 1, 0
# The IPv4 form's rows once "Configured" is on: Enable DHCP, then these.
ADDRESSES = {3: "192.168.7.20", 4: "255.255.255.0", 5: "192.168.7.1"}


def row_box(row, box=VALUE_BOX):
    top = ROW_TOP + row * ROW_HEIGHT
    return (box[0], top + box[1], box[2], top + box[3])


def glyphs(screen, box):
    return sum(1 for value in screen.crop(box).convert("L").getdata() if value > 140)


def accent_pixels(screen, box):
    return sum(1 for r, g, b in screen.crop(box).convert("RGB").getdata()
               if g > 120 and g - r > 60 and b - r > 40)


def same_text(a, b, box):
    """Whether the box shows the same text on both screens: the same glyph
    pixels, whatever the row's focus colours."""
    def ink(screen):
        crop = screen.crop(box).convert("RGB")
        return {(x, y) for y in range(crop.height) for x in range(crop.width)
                if max(crop.getpixel((x, y))) > 120}
    first, second = ink(a), ink(b)
    return bool(first) and len(first & second) >= 0.9 * len(first | second)


def switched_on(screen, row):
    """A switch that is on shows the accent."""
    return accent_pixels(screen, row_box(row, SWITCH_BOX)) > 40


def ip4_policy(data):
    """The policy item of the stock IPv4 driver's configuration variable:
    a checksum and an item count, then per item its data offset, a
    reserved word, size and type; the data follows."""
    _, count = struct.unpack_from("<HH", data)
    for item in range(count):
        offset, _, size, kind = struct.unpack_from("<HHII", data, 4 + 12 * item)
        if kind == POLICY_ITEM and size == 4:
            return struct.unpack_from("<I", data, offset)[0]
    return None


class StockForms(MachineTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            cls.vm.wait_for_trace(STORE_SETTLED, BOOT_TIMEOUT)
        finally:
            cls.vm.stop()
        cls.before = cls.vm.variables()
        clear_easy_mode_at_entry(cls.vm)
        cls.vm.start()
        try:
            cls.change_and_save()
            cls.read_back()
        finally:
            cls.vm.stop()
        cls.after = cls.vm.variables()

    @classmethod
    def screen(cls, label):
        image = cls.vm.screen()
        image.save(f"{cls.vm.folder}/{label}.png", "PNG")
        return image

    @classmethod
    def click(cls, x, y):
        rest_and_click(cls.vm, x, y)

    @classmethod
    def until(cls, label, condition, timeout=10):
        deadline = time.monotonic() + timeout
        while True:
            screen = cls.screen(label)
            if condition(screen):
                return screen
            if time.monotonic() > deadline:
                raise TimeoutError(f"the screen did not settle ({label})")
            time.sleep(0.3)

    @classmethod
    def open_driver_form(cls, row, title, last_row=None):
        """Opens the Advanced page by its tab, walks to the link by keys and
        opens it; the page shown must be the driver's. The first Down
        enters the page on its first row, or on `last_row` when the page
        was left from there."""
        vm = cls.vm
        start = 0 if last_row is None else last_row
        keys = ["down"] + (["down"] * (row - start) if row >= start else ["up"] * (start - row))
        # On a loaded machine a key may come too early for the page and be
        # lost, which leaves the walk a row short: the page is entered again
        # on the row that opened, and one Down more is tried.
        for attempt in range(WALK_ATTEMPTS):
            mark = len(vm.trace())
            cls.click(TAB_LEFT + ADVANCED_TAB * TAB_STEP + TAB_WIDTH // 2, TAB_TOP + TAB_HEIGHT // 2)
            vm.wait_for_trace(f"Foyer: form {ADVANCED_FORM} shown", 20, mark)
            for key in keys:
                vm.key(key)
                time.sleep(0.25)
            mark = len(vm.trace())
            vm.key("ret")
            line = vm.wait_for_trace("Foyer: form ", 20, mark)
            if f"({title})" in line:
                return
            if attempt + 1 < WALK_ATTEMPTS:
                cls.back_to_advanced()
                keys = ["down", "down"]
        raise AssertionError(f"row {row} opened {line!r}, not {title}")

    @classmethod
    def back_to_advanced(cls):
        mark = len(cls.vm.trace())
        cls.vm.key("esc")
        cls.vm.wait_for_trace(f"Foyer: form {ADVANCED_FORM} shown", 20, mark)

    @classmethod
    def change_and_save(cls):
        vm = cls.vm
        enter_setup(cls.vm, ENTERED, 0, settle=0, pause=0.4)
        # IPv4 by mouse: "Configured" on shows "Enable DHCP", left off, and
        # the address rows; a click opens each box, the keys fill it.
        cls.open_driver_form(IPV4_LINK_ROW, IPV4_TITLE)
        cls.until("ipv4", lambda s: glyphs(s, row_box(1, SWITCH_BOX)) > 10)
        cls.click(SWITCH_X, ROW_TOP + ROW_HEIGHT + ROW_HEIGHT // 2)
        cls.until("ipv4-configured", lambda s: switched_on(s, 1))
        for row, text in ADDRESSES.items():
            box = row_box(row)
            cls.click((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
            time.sleep(0.5)
            vm.type_text(text, pause=0.12)
            vm.key("ret")
            cls.until(f"ipv4-row-{row}", lambda s: glyphs(s, row_box(row)) > 60)
        cls.vm.mouse_move(*RESTING_POINTER, SCREEN)
        cls.ipv4_typed = cls.until("ipv4-typed", lambda s: glyphs(s, row_box(max(ADDRESSES))) > 60)
        cls.back_to_advanced()

        # iSCSI by keys: the link back, then the initiator name, whose box
        # takes the typed text (the first key replaces the old one).
        cls.open_driver_form(ISCSI_LINK_ROW, ISCSI_TITLE, last_row=IPV4_LINK_ROW)
        time.sleep(1.0)
        vm.key("down")
        time.sleep(0.5)
        vm.type_text(INITIATOR_NAME, pause=0.12)
        vm.key("ret")
        cls.typed = cls.until("iscsi-typed", lambda s: glyphs(s, row_box(1)) > 150)
        cls.back_to_advanced()

        mark = len(vm.trace())
        vm.key("f10")
        vm.wait_for_trace("Foyer: save summary lists", 10, mark)
        time.sleep(1)
        cls.screen("summary")
        cls.restart_at = len(vm.trace())
        vm.key("ret")

    @classmethod
    def read_back(cls):
        enter_setup(cls.vm, ENTERED, cls.restart_at, settle=0, pause=0.4)
        cls.open_driver_form(ISCSI_LINK_ROW, ISCSI_TITLE)
        cls.iscsi_after = cls.until("iscsi-after", lambda s: glyphs(s, row_box(1)) > 150)
        cls.back_to_advanced()
        cls.open_driver_form(IPV4_LINK_ROW, IPV4_TITLE, last_row=ISCSI_LINK_ROW)
        cls.ipv4_after = cls.until("ipv4-after", lambda s: glyphs(s, row_box(3)) > 60)

    def test_the_iscsi_form_shows_the_name_typed(self):
        self.assertTrue(same_text(self.iscsi_after, self.typed, row_box(1)))

    def test_the_iscsi_driver_keeps_the_name_in_its_variable(self):
        _, name = self.after[("I_NAME", ISCSI_GUID)]
        self.assertEqual(name.rstrip(b"\0").decode("ascii"), INITIATOR_NAME)
        self.assertNotEqual(self.before.get(("I_NAME", ISCSI_GUID)), self.after[("I_NAME", ISCSI_GUID)])

    def test_the_ipv4_form_shows_the_addresses_typed(self):
        self.assertTrue(switched_on(self.ipv4_after, 1))
        for row in ADDRESSES:
            self.assertTrue(same_text(self.ipv4_after, self.ipv4_typed, row_box(row, ADDRESS_BOX)), row)

    def test_the_ipv4_driver_keeps_the_fixed_address(self):
        stored = {name: data for (name, guid), (_, data) in self.after.items() if guid == IP4_CONFIG_GUID}
        earlier = {name: data for (name, guid), (_, data) in self.before.items() if guid == IP4_CONFIG_GUID}
        self.assertEqual(len(stored), 1, stored.keys())
        (card, data), = stored.items()
        self.assertEqual(ip4_policy(data), STATIC_POLICY)
        self.assertIn(bytes([192, 168, 7, 20]) + bytes([255, 255, 255, 0]), data)
        self.assertIn(bytes([192, 168, 7, 1]), data)
        self.assertNotEqual(earlier.get(card), data)

if __name__ == "__main__":
    import unittest
    unittest.main()
