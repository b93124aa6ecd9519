"""The updater's network clients against real servers: in a network
namespace of the test's own, dnsmasq leases an address and answers for the
update host (also through an alias), and nginx serves an update index and
an archive made by the zip tool, closing idle connections after two
seconds. The probe takes the lease, resolves both names, fetches the index,
waits past the keep-alive time, downloads and unpacks the archive; what it
unpacked must be the file that went into the archive."""

import ipaddress
import os
import random
import shutil
import subprocess
import unittest
import zlib

from netns import Namespace, wait_for_file_text
from update_server import start_web_server, zip_one_file
from vmtest import OUT, Vm, require

NET_PROBE_EFI = os.path.join(OUT, "net_probe.efi")
PROBE_TIMEOUT = 300
GATEWAY = "192.0.2.1"
RESOLVER = "192.0.2.53"  # the build's fallback resolver
SERVER = "192.0.2.80"
LEASES = ("192.0.2.100", "192.0.2.150")
HOST = "server.foyer.test"
ALIAS = "updates.foyer.test"
ARCHIVE_PATH = "/pub/board/B6101.zip"
ENTRY_NAME = "BOARD.CAP"
PAYLOAD_SIZE = 32 * 1024 * 1024
REPEAT_BLOCK = 4096

# The published format: the newest entry names its archive with
# backslashes, an older one with slashes and an archive that is not there.
INDEX = """<index>
<entry>
<version>6003
<release-date> 05/11/2023
<path> /pub/board/B6003.zip
</entry>
<entry>
<version> 6101
<release-date>\t12/03/2024
<path>\\pub\\board\\B6101.zip
</entry>
</index>
"""

NGINX_CONF = """daemon off;
master_process off;
user root;
pid {folder}/nginx.pid;
error_log {folder}/nginx-error.log info;
events {{ worker_connections 16; }}
http {{
  access_log off;
  log_format exchange '$connection $request_uri $status $body_bytes_sent';
  client_body_temp_path {folder}/body;
  proxy_temp_path {folder}/proxy;
  fastcgi_temp_path {folder}/fastcgi;
  uwsgi_temp_path {folder}/uwsgi;
  scgi_temp_path {folder}/scgi;
  default_type application/octet-stream;
  keepalive_timeout 2s;
  server {{
    listen {server}:80;
    root {root};
    access_log {folder}/access.log exchange;
  }}
}}
"""


def payload():
    """Random blocks, each followed by a copy of itself, so that the
    archive holds a deflated entry that still takes 16 MiB."""
    generator = random.Random(6101)
    out = bytearray()
    while len(out) < PAYLOAD_SIZE:
        block = generator.randbytes(REPEAT_BLOCK)
        out += block + block
    return bytes(out[:PAYLOAD_SIZE])


class Network(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        require(NET_PROBE_EFI)
        cls.folder = os.path.join(OUT, "vm", cls.__name__)
        shutil.rmtree(os.path.join(cls.folder, "www"), ignore_errors=True)
        os.makedirs(cls.folder, exist_ok=True)
        cls._make_files()
        cls.namespace = Namespace(f"foyer-net-{os.getpid()}")
        cls.namespace.__enter__()
        try:
            cls._run()
        finally:
            cls.namespace.__exit__(None, None, None)
        with open(os.path.join(cls.folder, "access.log")) as f:
            cls.exchanges = [line.split() for line in f]
        with open(os.path.join(cls.folder, "leases")) as f:
            cls.leases = f.read()

    @classmethod
    def _make_files(cls):
        root = os.path.join(cls.folder, "www")
        board = os.path.join(root, "pub", "board")
        os.makedirs(board)
        with open(os.path.join(board, "board.idx"), "w") as f:
            f.write(INDEX)
        cls.payload = payload()
        archive = os.path.join(root, ARCHIVE_PATH.lstrip("/"))
        zip_one_file(cls.folder, archive, ENTRY_NAME, cls.payload)
        cls.archive_size = os.path.getsize(archive)
        cls.root = root

    @classmethod
    def _run(cls):
        ns, folder = cls.namespace, cls.folder
        start_web_server(ns, folder, (GATEWAY, RESOLVER, SERVER),
                         NGINX_CONF.format(folder=folder, root=cls.root, server=SERVER))
        dnsmasq_log = os.path.join(folder, "dnsmasq.log")
        ns.start("dnsmasq", "--no-daemon", "--no-ping", "--conf-file=/dev/null",
                 "--user=root", f"--interface={ns.tap}", "--no-resolv",
                 "--no-hosts", f"--dhcp-range={LEASES[0]},{LEASES[1]},1h",
                 f"--dhcp-option=option:router,{GATEWAY}",
                 f"--dhcp-leasefile={os.path.join(folder, 'leases')}",
                 f"--host-record={HOST},{SERVER}", f"--cname={ALIAS},{HOST}",
                 "--log-queries", "--log-dhcp", f"--log-facility={dnsmasq_log}",
                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for_file_text(dnsmasq_log, "DHCP, IP range")
        cls.vm = Vm(name=cls.__name__, kernel=NET_PROBE_EFI, disk=False,
                    usb_stick=False, network=f"tap,id=net0,ifname={ns.tap},"
                    "script=no,downscript=no")
        with ns.entered():
            cls.vm.start()
        try:
            cls.vm.wait_for_trace("probe: done", PROBE_TIMEOUT)
            cls.trace = cls.vm.trace().splitlines()
        finally:
            cls.vm.stop()

    def line(self, prefix):
        found = [line for line in self.trace if line.startswith(prefix)]
        self.assertTrue(found, f"no {prefix!r} in {self.trace}")
        return found[-1].split()

    def test_probe_finished_without_a_failure(self):
        self.assertIn("probe: done EFI_SUCCESS", self.trace)

    def test_client_takes_the_lease(self):
        self.assertIn("probe: client lease EFI_SUCCESS", self.trace)

    def test_lease_is_the_one_the_server_gave(self):
        address = self.line("probe: lease")[2]
        low, high = (ipaddress.ip_address(a) for a in LEASES)
        self.assertTrue(low <= ipaddress.ip_address(address) <= high, address)
        self.assertIn(f" {address} ", self.leases)

    def test_both_names_resolve_to_the_server(self):
        resolved = {words[2]: words[3] for words in
                    (line.split() for line in self.trace
                     if line.startswith("probe: resolved"))}
        self.assertEqual(resolved, {HOST: SERVER, ALIAS: SERVER})

    def test_index_gives_the_newest_archive(self):
        self.assertEqual(self.line("probe: index")[2:],
                         ["2", "entries,", "newest", "6101", "at", ARCHIVE_PATH])

    def test_unpacked_entry_is_the_original_file(self):
        words = self.line("probe: unpacked")
        self.assertEqual(int(words[2]), len(self.payload))
        self.assertEqual(int(words[5], 16), zlib.crc32(self.payload))
        self.assertEqual(int(self.line("probe: archive")[2]), self.archive_size)

    def test_download_came_over_a_new_connection(self):
        # nginx's connection serial numbers: the server closed the idle
        # connection of the index, so the archive came over another one.
        requests = {words[1]: words for words in self.exchanges}
        index, archive = requests["/pub/board/board.idx"], requests[ARCHIVE_PATH]
        self.assertEqual(index[2], "200")
        self.assertEqual(archive[2:], ["200", str(self.archive_size)])
        self.assertNotEqual(index[0], archive[0])
        self.assertEqual(len(self.exchanges), 2, self.exchanges)


if __name__ == "__main__":
    unittest.main()
