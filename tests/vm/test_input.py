"""Keys and the pointer reach the machine through the monitor."""

from vmtest import BOOT_TIMEOUT, MachineTest
from foyer_vm import QmpError

KEYS = ["F2", "F10", "Esc", "Enter", "Up", "Down", "Left", "Right", "Tab",
        "PageUp", "PageDown", "Home", "End", "Delete", "Backspace", "a", "Z",
        "5", "shift-Tab", "ctrl-alt-delete"]


class InputCommands(MachineTest):
    advanced_mode_first = True

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.vm.wait_for_trace("Foyer: start-up finished", BOOT_TIMEOUT)

    def test_keys_and_text_are_accepted(self):
        for name in KEYS:
            with self.subTest(name):
                self.vm.key(name)
        self.vm.type_text("Foyer 1.0: ok!")
        self.assertTrue(self.vm.running())

    def test_pointer_moves_clicks_and_wheel_are_accepted(self):
        width, height = self.vm.screen_size()
        for x, y in ((0, 0), (width - 1, height - 1), (width // 2, height // 3)):
            self.vm.mouse_move(x, y)
        self.vm.click(10, 10)
        self.vm.click(20, 20, button="right")
        self.vm.wheel(3)
        self.vm.wheel(-2)
        self.assertTrue(self.vm.running())

    def test_the_monitor_refuses_what_it_cannot_deliver(self):
        # Acceptance above means something only if bad input is refused.
        with self.assertRaises(QmpError):
            self.vm.qmp("send-key", keys=[{"type": "qcode", "data": "nokey"}])
        with self.assertRaises(QmpError):
            self.vm.qmp("input-send-event", events=[
                {"type": "btn", "data": {"down": True, "button": "thumb"}}])
