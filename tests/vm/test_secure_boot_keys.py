"""The Secure Boot Keys page under Security: the board's key module counts
the keys of each key variable as the machine starts. The allowed-signature
database is given a real list (three SHA-256 digests and a certificate,
made with openssl), the revoked one a list cut inside its digest, which
counts no keys. The page shows the counts. Screenshots stay in
out/vm/SecureBootKeys/."""

import os
import time
import unittest
import uuid

from vmtest import BOARD_EFI, BOOT_TIMEOUT, ROOT, Vm, clear_easy_mode_at_entry, enter_setup, require, settle_store

SHOWN = "Foyer: advanced mode shown"
SECURITY_FORM = 10016
KEYS_FORM = 10602
IMAGE_SECURITY_DATABASE = uuid.UUID("D719B2CB-3D3A-4596-A3BC-DAD00E67656F")
KEYS = os.path.join(ROOT, "reference_board", "secure_boot_keys")
MOST_ROWS = 20
KEY_PAUSE = 0.4
SETTLE = 10.0


class SecureBootKeys(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        require(BOARD_EFI)
        cls.vm = Vm(name=cls.__name__, kernel=BOARD_EFI)
        settle_store(cls.vm)
        with open(os.path.join(KEYS, "db.esl"), "rb") as f:
            cls.vm.set_variable("db", IMAGE_SECURITY_DATABASE, f.read())
        with open(os.path.join(KEYS, "dbx.esl"), "rb") as f:
            cls.vm.set_variable("dbx", IMAGE_SECURITY_DATABASE, f.read()[:-1])
        clear_easy_mode_at_entry(cls.vm)
        cls.vm.start()

    @classmethod
    def tearDownClass(cls):
        if cls.vm.running():
            cls.vm.stop()

    def settled(self, label):
        deadline = time.monotonic() + SETTLE
        earlier = None
        while True:
            screen = self.vm.screen()
            screen.save(os.path.join(self.vm.folder, f"{label}.png"), "PNG")
            still = screen.tobytes()
            if still == earlier or time.monotonic() > deadline:
                return screen
            earlier = still
            time.sleep(KEY_PAUSE)

    def test_the_page_shows_the_counted_keys(self):
        counted = self.vm.wait_for_trace("Board: secure-boot keys counted", BOOT_TIMEOUT)
        self.assertIn("PK 0, KEK 0, db 4, dbx 0", counted)
        enter_setup(self.vm, SHOWN, settle=3, pause=KEY_PAUSE)
        deadline = time.monotonic() + 30
        while f"Foyer: form {SECURITY_FORM} shown" not in self.vm.trace():
            if time.monotonic() > deadline:
                raise TimeoutError("no Security page")
            self.vm.key("right")
            time.sleep(2 * KEY_PAUSE)
        time.sleep(1.5)
        # The link is the page's last row: Down until the screen stays.
        earlier = None
        for _ in range(MOST_ROWS):
            self.vm.key("down")
            screen = self.settled("security-last-row").tobytes()
            if screen == earlier:
                break
            earlier = screen
        mark = len(self.vm.trace())
        self.vm.key("ret")
        self.vm.wait_for_trace(f"Foyer: form {KEYS_FORM} shown", 20, mark)
        self.settled("keys")


if __name__ == "__main__":
    unittest.main()
