"""The updater's PPPoE client finds a real access concentrator: in a
network namespace of the test's own, pppoe-server offers the service
"BIOS" on the machine's network card; the probe's discovery gets a session
and ending it sends a PADT; the capture of the link dissects cleanly."""

import os
import subprocess
import time
import unittest

from netns import Namespace, stop, wait_for_file_text
from vmtest import BOOT_TIMEOUT, OUT, Vm, require

PPP_PROBE_EFI = os.path.join(OUT, "ppp_probe.efi")
SERVICE = "BIOS"
CONCENTRATOR = "foyer-ac"
PADI, PADO, PADR, PADS, PADT = 0x09, 0x07, 0x19, 0x65, 0xA7
CAPTURE_SETTLE = 15.0  # seconds
GUEST_MAC = "52:54:00:12:34:56"  # QEMU's default for the first card


def tshark(*arguments):
    result = subprocess.run(["tshark", *arguments], capture_output=True,
                            text=True, check=True)
    return result.stdout.splitlines()


class PppoeDiscovery(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        require(PPP_PROBE_EFI)
        cls.capture = os.path.join(OUT, "vm", cls.__name__, "link.pcap")
        os.makedirs(os.path.dirname(cls.capture), exist_ok=True)
        if os.path.exists(cls.capture):
            os.remove(cls.capture)
        cls.namespace = Namespace(f"foyer-pppoe-{os.getpid()}")
        cls.namespace.__enter__()
        try:
            cls._run()
        finally:
            cls.namespace.__exit__(None, None, None)

    @classmethod
    def _run(cls):
        ns = cls.namespace
        log = os.path.join(OUT, "vm", cls.__name__, "tshark.log")
        with open(log, "w") as out:
            capture = ns.start("tshark", "-i", ns.tap, "-w", cls.capture,
                               stdout=out, stderr=subprocess.STDOUT)
        wait_for_file_text(log, "Capturing on")
        ns.start("pppoe-server", "-F", "-I", ns.tap, "-S", SERVICE,
                 "-C", CONCENTRATOR, "-L", "10.64.0.1", "-R", "10.64.1.7",
                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        cls.vm = Vm(name=cls.__name__, kernel=PPP_PROBE_EFI, disk=False,
                    usb_stick=False, network=f"tap,id=net0,ifname={ns.tap},"
                    "script=no,downscript=no")
        with ns.entered():
            cls.vm.start()
        try:
            cls.vm.wait_for_trace("ppp probe: done", BOOT_TIMEOUT)
            cls.trace = cls.vm.trace().splitlines()
        finally:
            cls.vm.stop()
        # The capture writes its frames in blocks: wait for the last one.
        deadline = time.monotonic() + CAPTURE_SETTLE
        while time.monotonic() < deadline and not tshark(
                "-r", cls.capture, "-Y", f"pppoe.code == {PADT:#x} && "
                f"eth.src == {GUEST_MAC}"):
            time.sleep(0.2)
        stop(capture)

    def test_discovery_gets_a_session(self):
        self.assertIn("ppp probe: discovery EFI_SUCCESS", self.trace)
        session = next(line for line in self.trace
                       if line.startswith("ppp probe: session "))
        self.assertNotEqual(int(session.split()[-1], 16), 0)
        self.assertIn("ppp probe: stop EFI_SUCCESS", self.trace)

    def test_capture_shows_the_exchange_and_the_padt(self):
        frames = [line.split("\t") for line in tshark(
            "-r", self.capture, "-Y", "pppoed", "-T", "fields",
            "-e", "eth.src", "-e", "pppoe.code", "-e", "pppoe.session_id",
            "-e", "pppoed.tags.ac_name", "-e", "pppoed.tags.service_name")]
        ours = [(int(code, 16), int(session, 16))
                for source, code, session, *_ in frames if source == GUEST_MAC]
        self.assertEqual([code for code, _ in ours[:2]], [PADI, PADR])
        offers = [f for f in frames if int(f[1], 16) == PADO]
        self.assertIn([CONCENTRATOR, SERVICE], [f[3:5] for f in offers])
        confirmation = next(f for f in frames if int(f[1], 16) == PADS)
        session = int(confirmation[2], 16)
        self.assertNotEqual(session, 0)
        self.assertIn((PADT, session), ours)

    def test_capture_has_no_malformed_packet(self):
        self.assertEqual(tshark("-r", self.capture, "-Y", "_ws.malformed"),
                         [])


if __name__ == "__main__":
    unittest.main()
