"""Both boot passwords set: the user's password gives "SystemAccess" = 1 and
opens neither setup nor the boot menu, the administrator's opens both, and
three wrong tries leave the machine stopped with nothing booted. Neither the
variable store nor the debug trace ever holds a typed password. The prompt's
box keeps its frame whole with a full entry field and with the refusal.

The passwords are stored the way the engine stores them: each field holds
the digest that the build settings' salt and iteration count give, so this
test computes it from resources/build_settings.toml on its own. The level a
login gave lives in a volatile variable, which is read from the guest's
memory, where the firmware keeps its volatile variable records."""

import hashlib
import os
import struct
import time
import tomllib
import unittest
import uuid

from PIL import Image

from vmtest import BOARD_EFI, BOOT_TIMEOUT, OUT, ROOT, Vm, clear_easy_mode_at_entry, require, settle_store
from vmlib.machine import MEMORY_MIB
from vmlib import varstore

GLOBAL = "8be4df61-93ca-11d2-aa0d-00e098032b8c"
ENGINE_SETUP = ("QorQvtSetup", "c811fa38-42c8-4579-a9bb-60e94eddfb34")
ENGINE_SETUP_SIZE = 81
QUIET_BOOT_OFFSET = 80
SYSTEM_ACCESS_NAME = "SystemAccess"
SYSTEM_ACCESS_GUID = uuid.UUID("e770bb69-bcb4-4d04-9e97-23ff9456feac")
PASSWORD_CHARACTERS = 20
BUILD_SETTINGS = os.path.join(ROOT, "resources", "build_settings.toml")
HELLO_EFI = os.path.join(OUT, "hello.efi")

USER = "lantern7"
ADMINISTRATOR = "harbour42"
WRONG = "lighthouse9"
# Time for keys at POST after the password: the handshake's wait.
TIMEOUT_SECONDS = 8

PROMPT = "Foyer: password prompt"
SETUP = "Foyer: entering setup"
BOOT_MENU = "Foyer: entering setup for the boot menu"
GRAPHICAL = "Foyer: graphical setup at "
STARTED = "Foyer test program started"
# A pixel of the box's frame, bright white: its channels add up to at
# least this, which the grey of the entry field does not reach.
LIT = 3 * 0xE0


def encoded(password):
    """The stored form of a password: upper-cased and zero-padded to the
    field, digested with the salt the given number of times, and the digest
    stretched over the field's 40 bytes."""
    with open(BUILD_SETTINGS, "rb") as file:
        settings = tomllib.load(file)["password"]
    salt = bytes.fromhex(settings["salt"])
    upper = "".join(c.upper() if "a" <= c <= "z" else c for c in password)
    field = upper.ljust(PASSWORD_CHARACTERS, "\0").encode("utf-16-le")
    digest = hashlib.sha256(salt + field).digest()
    for _ in range(settings["digest_iterations"] - 1):
        digest = hashlib.sha256(salt + digest).digest()
    stretched = b""
    block = 0
    while len(stretched) < len(field):
        stretched += hashlib.sha256(digest + struct.pack("<I", block)).digest()
        block += 1
    stretched = stretched[:len(field)]
    if stretched[:2] == b"\0\0":
        stretched = b"\x01\0" + stretched[2:]
    return stretched


def readable_forms(password):
    """Every way a typed password could be read back: ASCII and UCS-2, as
    typed and upper-cased."""
    forms = set()
    for text in (password, password.upper()):
        forms.add(text.encode("ascii"))
        forms.add(text.encode("utf-16-le"))
    return forms


def volatile_value(memory, name, guid):
    """The data of the live volatile variable record for (name, guid) in a
    memory dump, or None. Records have the layout of the variable file:
    a header (authenticated or plain), the name, the data."""
    wanted = (name + "\0").encode("utf-16-le")
    found = None
    at = memory.find(wanted)
    while at >= 0:
        for layout in (varstore.AUTH_RECORD, varstore.PLAIN_RECORD):
            start = at - layout.size
            if start < 0:
                continue
            fields = layout.unpack_from(memory, start)
            start_id, state = fields[0], fields[1]
            name_size, data_size, record_guid = fields[-3], fields[-2], fields[-1]
            if (start_id == varstore.START_ID
                    and state == varstore.VAR_ADDED
                    and name_size == len(wanted)
                    and uuid.UUID(bytes_le=record_guid) == guid):
                data = at + name_size
                found = memory[data:data + data_size]
        at = memory.find(wanted, at + 1)
    return found


def vertical_runs(image, x):
    """The lengths of the runs of lit pixels down column x."""
    runs, run = [], 0
    for y in range(image.height):
        if sum(image.getpixel((x, y))[:3]) >= LIT:
            run += 1
        elif run:
            runs.append(run)
            run = 0
    return runs + ([run] if run else [])


def box_sides(image):
    """The pixel columns of the password box's left and right side, and
    the length of each side's longest unbroken line: the box is the only
    thing on the screen with long vertical lines, its left side the
    leftmost of the longest."""
    longest = {x: max(vertical_runs(image, x), default=0)
               for x in range(image.width)}
    left = max(longest, key=lambda x: (longest[x], -x))
    # The right side is the rightmost column lit over the left side's
    # rows at its top and its bottom, whether or not it is broken between.
    top = next(y for y in range(image.height)
               if sum(image.getpixel((left, y))[:3]) >= LIT)
    bottom = top + longest[left] - 1
    lit = [x for x in range(left + 1, image.width)
           if sum(image.getpixel((x, top + 1))[:3]) >= LIT
           and sum(image.getpixel((x, bottom - 1))[:3]) >= LIT]
    right = lit[-1] if lit else left
    return left, longest[left], right, longest[right]


class BothPasswords(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for path in (BOARD_EFI, HELLO_EFI):
            require(path)
        cls.vm = Vm(name=cls.__name__, kernel=BOARD_EFI, usb_stick=False,
                    system_files={"EFI/BOOT/BOOTX64.EFI": HELLO_EFI})
        # A first boot leaves the board's settings in the store; then both
        # passwords go into the engine's variable.
        settle_store(cls.vm)
        stored = cls.vm.variables().get(ENGINE_SETUP)
        quiet = stored[1][QUIET_BOOT_OFFSET] if stored and \
            len(stored[1]) == ENGINE_SETUP_SIZE else 0
        cls.vm.set_variable(*ENGINE_SETUP, encoded(USER) +
                            encoded(ADMINISTRATOR) + bytes([quiet]))
        cls.vm.set_variable("Timeout", GLOBAL,
                            struct.pack("<H", TIMEOUT_SECONDS))
        clear_easy_mode_at_entry(cls.vm)
        cls.traces = []

    @classmethod
    def tearDownClass(cls):
        cls.vm.stop()

    def tearDown(self):
        # Whatever the boot did, no typed password was kept readable.
        self.vm.stop()
        self.traces.append(self.vm.trace())
        with open(self.vm.vars_path, "rb") as file:
            store = file.read()
        trace = self.vm.trace().encode("utf-8")
        for password in (USER, ADMINISTRATOR, WRONG):
            for form in readable_forms(password):
                self.assertNotIn(form, store, f"{password} in the store")
                self.assertNotIn(form, trace, f"{password} in the trace")

    def log_in(self, password):
        self.vm.start()
        self.vm.wait_for_trace(PROMPT, BOOT_TIMEOUT)
        self.vm.screenshot()
        self.vm.type_text(password)
        self.vm.key("Enter")

    def assert_box_whole(self, what):
        """Both sides of the password box are unbroken lines of one
        length: neither the field nor a message reaches the frame."""
        path = self.vm.screenshot()
        with Image.open(path) as shot:
            image = shot.convert("RGB")
        left, left_length, right, right_length = box_sides(image)
        self.assertGreater(right, left, f"{what}: no right side in {path}")
        self.assertEqual(right_length, left_length,
                         f"{what}: right side at x={right} broken in {path}")

    def press_until(self, key, text, after_text=None, timeout=60):
        """Presses `key` twice a second until `text` (or `after_text`)
        is traced; the text that came."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            trace = self.vm.trace()
            for wanted in (text, after_text):
                if wanted is not None and wanted in trace:
                    return wanted
            self.vm.key(key)
            time.sleep(0.5)
        return None

    def system_access(self):
        path = os.path.join(self.vm.folder, "memory.bin")
        self.vm.qmp("stop")
        try:
            self.vm.qmp("pmemsave", val=0, size=MEMORY_MIB << 20,
                        filename=path)
            with open(path, "rb") as file:
                memory = file.read()
        finally:
            self.vm.qmp("cont")
            if os.path.exists(path):
                os.remove(path)
        return volatile_value(memory, SYSTEM_ACCESS_NAME, SYSTEM_ACCESS_GUID)

    def test_the_users_password_boots_with_user_access_and_no_setup(self):
        self.log_in(USER)
        # The setup key and the boot-menu key during the wait are ignored:
        # the machine goes on to boot the test program.
        self.press_until("F2", STARTED, timeout=3)
        self.assertEqual(self.press_until("F8", STARTED), STARTED)
        self.vm.wait_for_trace(STARTED, BOOT_TIMEOUT)
        self.assertEqual(self.system_access(), b"\x01")
        trace = self.vm.trace()
        self.assertNotIn(SETUP, trace)
        self.assertNotIn(GRAPHICAL, trace)

    def test_the_administrators_password_opens_setup(self):
        self.log_in(ADMINISTRATOR)
        self.assertEqual(self.press_until("F2", GRAPHICAL, STARTED), GRAPHICAL)
        self.vm.screenshot()
        trace = self.vm.trace()
        self.assertIn(SETUP, trace)
        self.assertNotIn(BOOT_MENU, trace)
        self.assertEqual(self.system_access(), b"\x00")

    def test_the_administrators_password_opens_the_boot_menu(self):
        self.log_in(ADMINISTRATOR)
        self.assertEqual(self.press_until("F8", GRAPHICAL, STARTED), GRAPHICAL)
        self.assertIn(BOOT_MENU, self.vm.trace())

    def test_three_wrong_tries_stop_the_machine(self):
        self.vm.start()
        self.vm.wait_for_trace(PROMPT, BOOT_TIMEOUT)
        # More characters than the field shows, then the refusal over it.
        self.vm.type_text(WRONG * 3)
        time.sleep(1)
        self.assert_box_whole("a full field")
        self.vm.key("Enter")
        time.sleep(1.5)
        self.assert_box_whole("the refusal")
        self.vm.key("Enter")
        for _ in range(2):
            time.sleep(1.5)
            self.vm.type_text(WRONG)
            self.vm.key("Enter")
        # Long enough for the wait and a boot, were the machine going on;
        # keys no longer do anything either.
        deadline = time.monotonic() + TIMEOUT_SECONDS + 20
        while time.monotonic() < deadline:
            self.vm.key("F2")
            time.sleep(1)
        self.vm.screenshot()
        trace = self.vm.trace()
        self.assertNotIn(STARTED, trace)
        self.assertNotIn(SETUP, trace)
        self.assertIsNone(self.system_access())
