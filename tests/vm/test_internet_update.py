"""The updater's Internet path against real servers: in a network
namespace of each class's own, dnsmasq answers for the update host (and,
for DHCP, leases an address) and nginx serves the update index and an
archive made by the zip tool.

The probe connects the way the network page does, by DHCP or by a fixed
address, checks the index and downloads the image it offers; the image it
unpacked must be the file that went into the archive. An index of the
running version offers nothing, and a missing index ends the link.

On the board, the flash tool's "via Internet" first asks to switch the
network stack on, restarts and opens the tool again; then DHCP, or a
fixed address typed into the page's boxes, leads to the note offering the
newest image, which is downloaded, copied to the stick, confirmed and
written, and the machine resets. The account typed on the PPPoE panel
opens a session with a scripted concentrator: without IPv4 through it the
lookup fails, the page says so and the session is ended; with IPv4 carried
through a tun of the namespace the road goes on to the write as by DHCP.
An index of the running version and a missing index each give their
message and nothing more."""

import os
import shutil
import subprocess
import unittest
import zlib

import time

from concentrator import Concentrator, Script
from netns import Namespace, wait_for_file_text
from update_server import start_web_server, zip_one_file
from vmtest import BOARD_EFI, BOOT_TIMEOUT, OUT, Vm, require
from vmlib import disks
from vmlib.machine import OVMF_VARS

INTERNET_PROBE_EFI = os.path.join(OUT, "internet_probe.efi")
PROBE_TIMEOUT = 300
GATEWAY = "192.0.2.1"
RESOLVER = "192.0.2.53"  # the build's fallback resolver
SERVER = "192.0.2.80"
LEASES = ("192.0.2.100", "192.0.2.150")
FIXED = "192.0.2.77"
HOST = "update.example.com"  # the build's private update host
INDEX_PATH = "/pub/KELM/mb/idx/AM4/private/STORMGATE-IV-ARCH.idx"
ARCHIVE_DIRECTORY = "\\pub\\board"
ARCHIVE_NAME = "B6101.zip"
ENTRY_NAME = "B6101.CAP"
NOTE_PANEL, MESSAGE_PANEL = 702577, 702586

NGINX_CONF = """daemon off;
master_process off;
user root;
pid {folder}/nginx.pid;
error_log {folder}/nginx-error.log info;
events {{ worker_connections 16; }}
http {{
  access_log off;
  log_format exchange '$request_uri $status $body_bytes_sent';
  client_body_temp_path {folder}/body;
  proxy_temp_path {folder}/proxy;
  fastcgi_temp_path {folder}/fastcgi;
  uwsgi_temp_path {folder}/uwsgi;
  scgi_temp_path {folder}/scgi;
  default_type application/octet-stream;
  limit_rate {rate};
  server {{
    listen {server}:80;
    root {root};
    access_log {folder}/access.log exchange;
  }}
}}
"""


def index_text(version):
    """An older entry first, then the given version in the published
    format's other spelling (backslashes, blanks after the tags)."""
    return ("<index>\n<entry>\n<version>5901\n<release-date> 05/11/2023\n"
            "<path> /pub/board/B5901.zip\n</entry>\n"
            f"<entry>\n<version> {version}\n<release-date>\t12/03/2024\n"
            f"<path>{ARCHIVE_DIRECTORY}\\{ARCHIVE_NAME}\n</entry>\n</index>\n")


class InternetUpdate:
    """One boot of the probe; subclasses say how it connects and what the
    server holds."""

    options = []        # the probe's load options
    dhcp = True         # dnsmasq leases addresses
    version = "6101"    # the newest version in the index; None: no index
    rate = "0"          # nginx's limit per connection; 0 none
    interfaces = ()     # more interfaces dnsmasq answers on than the tap

    @classmethod
    def setUpClass(cls):
        require(INTERNET_PROBE_EFI)
        cls.folder = os.path.join(OUT, "vm", cls.__name__)
        shutil.rmtree(os.path.join(cls.folder, "www"), ignore_errors=True)
        os.makedirs(cls.folder, exist_ok=True)
        cls._make_files()
        namespace = Namespace(f"foyer-inet-{os.getpid()}")
        namespace.__enter__()
        try:
            cls._run(namespace)
        finally:
            namespace.__exit__(None, None, None)
        with open(os.path.join(cls.folder, "access.log")) as f:
            cls.exchanges = [line.split() for line in f]

    @classmethod
    def _make_files(cls):
        root = os.path.join(cls.folder, "www")
        os.makedirs(os.path.join(root, "pub", "board"))
        if cls.version is not None:
            index = os.path.join(root, INDEX_PATH.lstrip("/"))
            os.makedirs(os.path.dirname(index))
            with open(index, "w") as f:
                f.write(index_text(cls.version))
        cls.payload = cls._image()
        zip_one_file(cls.folder, os.path.join(root, "pub", "board", ARCHIVE_NAME), ENTRY_NAME, cls.payload)
        cls.root = root

    @classmethod
    def _serve(cls, ns):
        folder = cls.folder
        start_web_server(ns, folder, (GATEWAY, RESOLVER, SERVER),
                         NGINX_CONF.format(folder=folder, root=cls.root, server=SERVER, rate=cls.rate))
        log = os.path.join(folder, "dnsmasq.log")
        leasing = ([f"--dhcp-range={LEASES[0]},{LEASES[1]},1h",
                    f"--dhcp-option=option:router,{GATEWAY}",
                    f"--dhcp-leasefile={os.path.join(folder, 'leases')}",
                    "--log-dhcp"] if cls.dhcp else [])
        ns.start("dnsmasq", "--no-daemon", "--no-ping",
                 "--conf-file=/dev/null", "--user=root",
                 f"--interface={ns.tap}",
                 *[f"--interface={name}" for name in cls.interfaces],
                 "--no-resolv", "--no-hosts",
                 f"--host-record={HOST},{SERVER}", "--log-queries",
                 f"--log-facility={log}", *leasing,
                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for_file_text(log, "started")

    @classmethod
    def _run(cls, ns):
        cls._serve(ns)
        extra = ["-append", " ".join(cls.options)] if cls.options else []
        cls.vm = Vm(name=cls.__name__, kernel=INTERNET_PROBE_EFI, disk=False,
                    usb_stick=False, network=f"tap,id=net0,ifname={ns.tap},"
                    "script=no,downscript=no", extra_args=extra)
        with ns.entered():
            cls.vm.start()
        try:
            cls.vm.wait_for_trace("internet probe: done", PROBE_TIMEOUT)
            cls.trace = cls.vm.trace().splitlines()
        finally:
            cls.vm.stop()

    @classmethod
    def _image(cls):
        return bytes(range(256)) * 1024 + b"capsule"

    def line(self, prefix):
        found = [line for line in self.trace if line.startswith(prefix)]
        self.assertTrue(found, f"no {prefix!r} in {self.trace}")
        return found[-1].split()

    def requested(self):
        return [words[0] for words in self.exchanges]


class Offered:
    """The index offers 6101: the note panel, then the download."""

    def test_the_link_came_up_and_resolved_the_update_host(self):
        self.assertEqual(self.line("internet probe: online")[3], "1")
        self.assertEqual(self.line("internet probe: server")[3], SERVER)

    def test_the_newest_image_is_offered_and_downloaded(self):
        panel = self.line("internet probe: panel")
        self.assertEqual(int(panel[3]), NOTE_PANEL)
        self.assertEqual(panel[5], f"{ARCHIVE_DIRECTORY}/{ARCHIVE_NAME}")
        self.assertEqual(self.requested(), [
            INDEX_PATH, f"/pub/board/{ARCHIVE_NAME}"])
        self.assertIn("internet probe: done EFI_SUCCESS", self.trace)

    def test_the_unpacked_image_is_the_file_in_the_archive(self):
        words = self.line("internet probe: unpacked")
        self.assertEqual(int(words[3]), len(self.payload))
        self.assertEqual(int(words[6], 16), zlib.crc32(self.payload))


class ByDhcp(InternetUpdate, Offered, unittest.TestCase):

    def test_lookups_went_to_the_fallback_resolver_from_the_lease(self):
        self.assertEqual(self.line("internet probe: resolver")[3], RESOLVER)
        station = self.line("internet probe: station")[3]
        self.assertTrue(station.startswith("192.0.2."), station)
        with open(os.path.join(self.folder, "leases")) as f:
            self.assertIn(f" {station} ", f.read())


class ByFixedAddress(InternetUpdate, Offered, unittest.TestCase):
    options = ["fixed", FIXED, "255.255.255.0", GATEWAY, RESOLVER]
    dhcp = False

    def test_the_typed_address_and_resolver_are_used(self):
        self.assertEqual(self.line("internet probe: station")[3], FIXED)
        self.assertEqual(self.line("internet probe: resolver")[3], RESOLVER)


class AlreadyUpToDate(InternetUpdate, unittest.TestCase):
    version = "6001"

    def test_the_running_version_is_not_offered_and_the_link_stays(self):
        self.assertEqual(int(self.line("internet probe: panel")[3]),
                         MESSAGE_PANEL)
        self.assertEqual(self.line("internet probe: online")[3], "1")
        self.assertEqual(self.requested(), [INDEX_PATH])


class IndexMissing(InternetUpdate, unittest.TestCase):
    version = None

    def test_a_missing_index_is_reported_and_ends_the_link(self):
        self.assertEqual(int(self.line("internet probe: panel")[3]),
                         MESSAGE_PANEL)
        self.assertEqual(self.line("internet probe: online")[3], "0")
        self.assertEqual([w[1] for w in self.exchanges], ["404"])


ENTER_UPDATE = ("EnterLumoUpdate", "96569704-FCF8-4D11-9972-95C0E1FF65B7")
NETWORK_STACK = ("NetworkStackVar", "d1405d16-7afc-4695-bb12-41459d3695a2")
SETUP = ("Setup", "ec87d643-eba4-4bb5-a1e5-3f3e36b20da9")
OPENED = "Foyer: flash tool opened"
STACK_ON = "Foyer: network stack switched on"
PAGE_OPENED = "Foyer: network page opened"
OFFERED = "Foyer: network page offers"
DOWNLOADED = "Foyer: download "
WROTE = "Foyer: flash tool wrote the image, resetting"
FAILED_SETUP = "Foyer: network page message 1"
# The platform's DHCP client gathers offers for some seconds before it asks
# for one, close to the page's limit: on a loaded machine the lease may come
# just after it, and the page says the connection failed. The tests connect
# again then, as a person would.
DHCP_TIMED_OUT = "DHCP time out in 5s"
DHCP_LEASED = "\nDHCP("
CONNECTION_FAILED = "Foyer: network page message 0:"
DHCP_ATTEMPTS = 3
CONSOLE = "Foyer: console complete"
VIA_INTERNET = (640, 382)  # the update-method pop-up's button, 1024 x 768
CAPSULES = os.path.join(OUT, "capsules")
IMAGE_OFFSET = 160  # the capsule tool's header
STORE = "FLASHSTORE.BIN"
PAUSE = 1.0


# Places on the network page (1024 x 768).
TYPE_BUTTONS = {"pppoe": (511, 333), "fixed": (713, 333)}
ENTRY = {"account": (616, 320), "password": (616, 368)}
OCTET_LEFT, OCTET_PITCH, OCTET_TOP, LINE_PITCH = 456, 88, 320, 48
PANEL_OK = (752, 543)
# The download window's bar and its fill.
PROGRESS_BAR = (276, 389, 748, 399)
BAR_FILL = (0x3D, 0xD6, 0xB5)  # the theme's accent
ACCOUNT, PASSWORD = "user@isp", "Vm-Pa55word"


class FromTheFlashTool(InternetUpdate):
    """The whole road on the board: the stack switch, the restart, the
    connection the subclass makes on the network page, the note, the
    download, the copy on the stick, the confirmation and the write."""

    @classmethod
    def _image(cls):
        require(os.path.join(CAPSULES, "BOARD.CAP"))
        with open(os.path.join(CAPSULES, "BOARD.CAP"), "rb") as f:
            return f.read()

    @classmethod
    def _run(cls, ns):
        require(BOARD_EFI)
        cls._serve(ns)
        cls.vm = Vm(name=cls.__name__, kernel=BOARD_EFI, fresh_vars=False,
                    network=f"tap,id=net0,ifname={ns.tap},"
                    "script=no,downscript=no")
        os.makedirs(cls.vm.folder, exist_ok=True)
        shutil.copyfile(OVMF_VARS, cls.vm.vars_path)
        cls.vm.set_variable(*ENTER_UPDATE, b"\x01")
        with ns.entered():
            cls.vm.start()
        try:
            cls._drive()
        finally:
            cls.vm.stop()
        cls.variables = cls.vm.variables()

    @classmethod
    def shot(cls, label):
        image = cls.vm.screen()
        image.save(os.path.join(cls.vm.folder, f"{label}.png"))
        return image

    @classmethod
    def key(cls, name):
        cls.vm.key(name)
        time.sleep(0.3)

    @classmethod
    def click(cls, place, times=1):
        for _ in range(times):
            cls.vm.click(*place)
            time.sleep(PAUSE)

    @classmethod
    def via_internet(cls, boot):
        vm = cls.vm
        deadline = time.monotonic() + BOOT_TIMEOUT
        while vm.trace().count(OPENED) < boot:
            if time.monotonic() > deadline:
                raise AssertionError(f"the flash tool did not open: "
                                     f"{vm.trace()[-2000:]}")
            time.sleep(0.5)
        time.sleep(3)
        cls.click(VIA_INTERNET, 2)  # the first press selects, the second acts

    @classmethod
    def open_network_page(cls, pictures=False):
        """Via Internet, Yes to the question that turns the network stack
        on, and Via Internet again once the tool is back; with pictures,
        the question and the page are kept."""
        vm = cls.vm
        cls.via_internet(1)
        if pictures:
            cls.shot("stack_question")
        cls.asked_first = PAGE_OPENED not in vm.trace()
        cls.key("ret")  # Yes
        vm.wait_for_trace(STACK_ON, 30)
        cls.via_internet(2)
        vm.wait_for_trace(PAGE_OPENED, 30)
        time.sleep(PAUSE)
        if pictures:
            cls.shot("network_page")

    @classmethod
    def connect(cls):
        """On the network page, with DHCP focused."""
        raise NotImplementedError

    @classmethod
    def connect_by_dhcp(cls):
        """DHCP and Connect, and both again after a lease that came too
        late, until one comes in time."""
        vm = cls.vm
        for attempt in range(1, DHCP_ATTEMPTS + 1):
            if attempt > 1:
                opened = vm.trace().count(PAGE_OPENED)
                cls.key("ret")  # OK on the message: back on the flash page
                time.sleep(PAUSE)
                cls.key("ret")  # whose Internet button opens the page again
                deadline = time.monotonic() + 30
                while vm.trace().count(PAGE_OPENED) <= opened:
                    if time.monotonic() > deadline:
                        raise AssertionError("the network page did not open again")
                    time.sleep(0.5)
                time.sleep(PAUSE)
            cls.key("ret")  # DHCP selected
            cls.key("ret")  # and connected
            deadline = time.monotonic() + 60
            while True:
                trace = vm.trace()
                if DHCP_LEASED in trace:  # only a lease traces it
                    return
                if trace.count(CONNECTION_FAILED) >= attempt:
                    if trace.count(DHCP_TIMED_OUT) >= attempt:
                        break
                    raise AssertionError(f"the connection failed: {trace[-2000:]}")
                if time.monotonic() > deadline:
                    raise AssertionError(f"DHCP did not end: {trace[-2000:]}")
                time.sleep(0.5)
            time.sleep(PAUSE)

    @classmethod
    def _drive(cls):
        vm = cls.vm
        cls.open_network_page(pictures=True)
        cls.connect()
        vm.wait_for_trace(OFFERED, 120)
        time.sleep(PAUSE)
        cls.shot("note")
        cls.key("ret")  # OK: download
        time.sleep(1.5 * PAUSE)
        cls.downloading = cls.shot("downloading")
        vm.wait_for_trace(DOWNLOADED, 120)
        time.sleep(2 * PAUSE)
        cls.shot("confirm")
        cls.key("ret")  # "Do you really want to update BIOS?"
        vm.wait_for_trace(WROTE, 120)
        time.sleep(PAUSE)
        cls.shot("written")
        deadline = time.monotonic() + 60
        while vm.trace().count(CONSOLE) < 3:
            if time.monotonic() > deadline:
                raise AssertionError("no reset after the write")
            time.sleep(1)
        cls.trace = vm.trace()

    def test_the_stack_switch_asked_and_restarted_into_the_tool(self):
        self.assertTrue(self.asked_first, "the network page opened at once")
        self.assertEqual(self.variables[NETWORK_STACK][1][0], 1)
        setup = self.variables[SETUP][1]
        self.assertEqual(len(setup), 621)
        self.assertEqual(setup[600], 6)

    def test_the_newest_image_was_offered_and_downloaded(self):
        self.assertIn(f"{OFFERED} {ARCHIVE_DIRECTORY}/{ARCHIVE_NAME}",
                      self.trace)
        self.assertIn(f"{DOWNLOADED}/pub/board/{ARCHIVE_NAME} = EFI_SUCCESS",
                      self.trace)
        self.assertEqual(self.requested(), [
            INDEX_PATH, f"/pub/board/{ARCHIVE_NAME}"])

    def test_the_image_was_copied_to_the_stick_and_written(self):
        copies = [name for name in disks.list_files(self.vm.stick_image)
                  if name.upper().endswith(".CAP") and
                  disks.read_file(self.vm.stick_image, name) == self.payload]
        self.assertTrue(copies, disks.list_files(self.vm.stick_image))
        self.assertEqual(disks.read_file(self.vm.system_image, STORE),
                         self.payload[IMAGE_OFFSET:])


class FromTheFlashToolByDhcp(FromTheFlashTool, unittest.TestCase):
    rate = "1k"  # a download of some seconds, to see its window

    def test_the_download_window_shows_the_share_received(self):
        bar = self.downloading.crop(PROGRESS_BAR)
        filled = sum(1 for pixel in bar.getdata()
                     if all(abs(a - b) <= 24
                            for a, b in zip(pixel[:3], BAR_FILL)))
        total = bar.size[0] * bar.size[1]
        self.assertGreater(filled, 0, "the bar moved during the download")
        self.assertLess(filled, total, "while the download ran")

    @classmethod
    def connect(cls):
        cls.connect_by_dhcp()


class FromTheFlashToolByFixedAddress(FromTheFlashTool, unittest.TestCase):
    dhcp = False
    lines = (FIXED, "255.255.255.0", GATEWAY, RESOLVER)

    @classmethod
    def connect(cls):
        cls.click(TYPE_BUTTONS["fixed"], 2)
        for line, address in enumerate(cls.lines):
            for n, octet in enumerate(address.split(".")):
                cls.click((OCTET_LEFT + n * OCTET_PITCH,
                           OCTET_TOP + line * LINE_PITCH))
                cls.vm.type_text(octet)
                time.sleep(0.3)
        cls.shot("fixed_address")
        cls.click(PANEL_OK)


class FromTheFlashToolByPppoe(FromTheFlashTool, unittest.TestCase):
    """The scripted concentrator takes the account typed on the PPPoE
    panel and hands out an address and resolvers, but carries no IPv4: the
    lookups over the session time out, the message says the connection
    failed, and the session is ended with a PADT."""

    @classmethod
    def _run(cls, ns):
        with ns.entered():
            cls.peer = Concentrator(ns.tap, Script(account=ACCOUNT,
                                                   password=PASSWORD))
        with cls.peer:
            super()._run(ns)

    @classmethod
    def _drive(cls):
        vm = cls.vm
        cls.open_network_page()
        cls.click(TYPE_BUTTONS["pppoe"], 2)
        for entry, text in (("account", ACCOUNT), ("password", PASSWORD)):
            cls.click(ENTRY[entry])
            vm.type_text(text)
            time.sleep(0.3)
            cls.key("ret")
        cls.shot("pppoe_account")
        cls.click(PANEL_OK)
        vm.wait_for_trace(FAILED_SETUP, 180)
        time.sleep(PAUSE)
        cls.shot("message")
        cls.trace = vm.trace()

    def test_the_typed_account_opened_a_session(self):
        self.assertTrue(self.peer.authenticated, self.peer.errors)
        self.assertTrue(self.peer.ipcp_requests)

    def test_the_failed_lookup_is_reported_and_ends_the_session(self):
        self.assertIn(FAILED_SETUP, self.trace)
        self.assertTrue(self.peer.padts, "no PADT")
        self.assertNotIn(OFFERED, self.trace)

    # The road stops at the message: nothing was downloaded or written.
    test_the_newest_image_was_offered_and_downloaded = None
    test_the_image_was_copied_to_the_stick_and_written = None

    def test_nothing_was_requested(self):
        self.assertEqual(self.requested(), [])



class FromTheFlashToolByPppoeDownload(FromTheFlashTool, unittest.TestCase):
    """The same concentrator, now carrying IPv4 through a tun of the
    namespace: the lookups and the HTTP requests cross the session, and the
    road goes on as by DHCP to the download, the copy and the write."""

    dhcp = False
    tun = "tun0"
    interfaces = (tun,)

    @classmethod
    def _run(cls, ns):
        with ns.entered():
            cls.peer = Concentrator(ns.tap, Script(account=ACCOUNT, password=PASSWORD), tun=cls.tun)
        assigned = ".".join(str(b) for b in Concentrator.ASSIGNED)
        ns.run("ip", "link", "set", cls.tun, "up", "mtu", "1492")
        ns.run("ip", "route", "add", f"{assigned}/32", "dev", cls.tun)
        with cls.peer:
            super()._run(ns)

    @classmethod
    def connect(cls):
        cls.click(TYPE_BUTTONS["pppoe"], 2)
        for entry, text in (("account", ACCOUNT), ("password", PASSWORD)):
            cls.click(ENTRY[entry])
            cls.vm.type_text(text)
            time.sleep(0.3)
            cls.key("ret")
        cls.shot("pppoe_account")
        cls.click(PANEL_OK)

    def test_the_session_carried_the_exchange(self):
        self.assertTrue(self.peer.authenticated, self.peer.errors)
        self.assertGreater(self.peer.carried, 10, self.peer.errors)
        self.assertEqual(self.peer.errors, [])


class FromTheFlashToolMessage(FromTheFlashTool):
    """The board's road by DHCP up to the index, whose answer the network
    page reports on its message panel: nothing is offered or written."""

    message = None  # the message panel's kind, as traced
    says = None     # the English text it shows

    @classmethod
    def _drive(cls):
        vm = cls.vm
        cls.open_network_page()
        cls.connect_by_dhcp()
        cls.shown = vm.wait_for_trace(f"Foyer: network page message {cls.message}:", 120)
        time.sleep(PAUSE)
        cls.screen_after = cls.shot("message")
        cls.trace = vm.trace()

    test_the_newest_image_was_offered_and_downloaded = None
    test_the_image_was_copied_to_the_stick_and_written = None

    def test_the_page_says_so_and_offers_nothing(self):
        self.assertIn(self.says, self.shown)
        self.assertNotIn(OFFERED, self.trace)
        self.assertNotIn(WROTE, self.trace)


class FromTheFlashToolAlreadyUpToDate(FromTheFlashToolMessage, unittest.TestCase):
    version = "6001"  # the build's own version
    message = 4
    says = "BIOS version is already up to date!"

    def test_only_the_index_was_asked_for(self):
        self.assertEqual(self.requested(), [INDEX_PATH])


class FromTheFlashToolIndexNotFound(FromTheFlashToolMessage, unittest.TestCase):
    version = None  # the server answers 404
    message = 2
    says = "File not found!"

    def test_the_server_answered_not_found(self):
        self.assertEqual([w[1] for w in self.exchanges], ["404"])


if __name__ == "__main__":
    unittest.main()
