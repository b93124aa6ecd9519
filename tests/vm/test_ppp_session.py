"""The updater's PPPoE client opens real PPP sessions: in a network
namespace of the test's own, a scripted concentrator on the machine's tap
asks for PAP or CHAP and hands out an address and DNS servers with IPCP.
The probe gets the account through its load options, runs the session,
prints what it got and ends the session. Each class is one boot against
one way the concentrator behaves."""

import os
import subprocess
import time
import unittest

from concentrator import Concentrator, Script
from netns import Namespace, stop, wait_for_file_text
from vmtest import BOOT_TIMEOUT, OUT, Vm, require

PPP_PROBE_EFI = os.path.join(OUT, "ppp_probe.efi")
GUEST_MAC = "52:54:00:12:34:56"  # QEMU's default for the first card
PADT = 0xA7
CAPTURE_SETTLE = 15.0  # seconds
# What the session stage returns when the account is refused, and the
# failure codes of the client's protocol.
REFUSED = "EFI_INVALID_PARAMETER"
FAILURE_PAP, FAILURE_CHAP = 3, 4


def tshark(*arguments):
    result = subprocess.run(["tshark", *arguments], capture_output=True,
                            text=True, check=True)
    return result.stdout.splitlines()


def secret_forms(password):
    """The password as text and as the byte dumps a trace would show."""
    raw = password.encode()
    return [password, " ".join(f"{b:02x}" for b in raw[:4]),
            " ".join(f"{b:02X}" for b in raw[:4]), raw[:4].hex()]


class Boot:
    """One boot of the probe against the concentrator `script`, with the
    account `given` (name, password) in its load options."""

    script = Script()
    given = None

    @classmethod
    def setUpClass(cls):
        require(PPP_PROBE_EFI)
        folder = os.path.join(OUT, "vm", cls.__name__)
        os.makedirs(folder, exist_ok=True)
        cls.capture = os.path.join(folder, "link.pcap")
        if os.path.exists(cls.capture):
            os.remove(cls.capture)
        given = cls.given or (cls.script.account, cls.script.password)
        with Namespace(f"foyer-ppp-{os.getpid()}") as ns:
            log = os.path.join(folder, "tshark.log")
            with open(log, "w") as out:
                capture = ns.start("tshark", "-i", ns.tap, "-w", cls.capture,
                                   stdout=out, stderr=subprocess.STDOUT)
            wait_for_file_text(log, "Capturing on")
            with ns.entered():
                cls.peer = Concentrator(ns.tap, cls.script)
            with cls.peer:
                cls.vm = Vm(name=cls.__name__, kernel=PPP_PROBE_EFI,
                            disk=False, usb_stick=False,
                            network=f"tap,id=net0,ifname={ns.tap},"
                            "script=no,downscript=no",
                            extra_args=["-append", " ".join(given)])
                with ns.entered():
                    cls.vm.start()
                try:
                    cls.vm.wait_for_trace("ppp probe: done", BOOT_TIMEOUT)
                    cls.trace = cls.vm.trace()
                    cls.serial = cls.vm.serial()
                finally:
                    cls.vm.stop()
                # The capture writes its frames in blocks: wait for the last.
                deadline = time.monotonic() + CAPTURE_SETTLE
                while time.monotonic() < deadline and not tshark(
                        "-r", cls.capture, "-Y", f"pppoe.code == {PADT:#x} "
                        f"&& eth.src == {GUEST_MAC}"):
                    time.sleep(0.2)
                stop(capture)
        cls.lines = cls.trace.splitlines()
        cls.passwords = {given[1], cls.script.password}

    def test_the_concentrator_understood_every_frame(self):
        self.assertEqual(self.peer.errors, [])
        self.assertIn("ppp probe: trace listened to", self.lines)
        self.assertIn("ppp probe: discovery EFI_SUCCESS", self.lines)

    def test_stop_sends_a_padt_for_the_session(self):
        self.assertIn("ppp probe: stop EFI_SUCCESS", self.lines)
        self.assertEqual(self.peer.padts, [Concentrator.SESSION_ID])
        sessions = tshark("-r", self.capture, "-Y",
                          f"pppoe.code == {PADT:#x} && eth.src == {GUEST_MAC}",
                          "-T", "fields", "-e", "pppoe.session_id")
        self.assertEqual([int(s, 16) for s in sessions],
                         [Concentrator.SESSION_ID])

    def test_no_trace_holds_the_password(self):
        # The engine's own trace reached the log, so its absence means
        # something: the authentication phase ran and was traced.
        self.assertIn("PPPOE Session Phase start", self.lines)
        self.assertTrue(any("PAP" in line or "CHAP" in line
                            for line in self.lines))
        for password in self.passwords:
            for form in secret_forms(password):
                self.assertNotIn(form, self.trace)
                self.assertNotIn(form, self.serial)

    def test_capture_has_no_malformed_packet(self):
        self.assertEqual(tshark("-r", self.capture, "-Y", "_ws.malformed"),
                         [])
        # The session's PPP packets are in the capture and dissected.
        protocols = set(tshark("-r", self.capture, "-Y", "ppp", "-T",
                               "fields", "-e", "ppp.protocol"))
        self.assertTrue({"0xc021", f"{self.auth_protocol:#06x}"} <= protocols,
                        protocols)

    @property
    def auth_protocol(self):
        return 0xC023 if self.script.auth == "pap" else 0xC223


class Opened(Boot):
    dns = ".".join(map(str, Concentrator.DNS1))

    def test_the_session_gives_an_address_and_a_dns_server(self):
        self.assertTrue(self.peer.authenticated)
        self.assertIn("ppp probe: ppp session EFI_SUCCESS failure 0",
                      self.lines)
        address = ".".join(map(str, Concentrator.ASSIGNED))
        self.assertIn(f"ppp probe: address {address}", self.lines)
        self.assertIn(f"ppp probe: dns {self.dns}", self.lines)


class DroppedRequest(Opened):
    def test_the_unanswered_lcp_request_is_sent_again(self):
        self.assertGreaterEqual(len(self.peer.lcp_requests), 2)
        self.assertEqual(self.peer.lcp_requests[0], self.peer.lcp_requests[1])


class RejectedDns(Opened):
    # Without a DNS server from the concentrator the updater falls back to
    # its own resolver: the session reports none.
    dns = "0.0.0.0"

    def test_the_next_ipcp_request_leaves_the_dns_options_out(self):
        requests = self.peer.ipcp_requests
        self.assertGreaterEqual(len(requests), 2)
        self.assertEqual({o for o in requests[0][::6]}, {3, 129, 131})
        self.assertEqual(requests[1], bytes([3, 6, 0, 0, 0, 0]))


class Refused(Boot):
    given = ("user@isp", "wrong-secret")

    def test_a_wrong_password_gives_its_failure_code(self):
        self.assertIs(self.peer.authenticated, False)
        failure = FAILURE_PAP if self.script.auth == "pap" else FAILURE_CHAP
        self.assertIn(f"ppp probe: ppp session {REFUSED} failure {failure}",
                      self.lines)
        self.assertEqual(self.peer.ipcp_requests, [])


class PapThroughADroppedLcpRequest(DroppedRequest, unittest.TestCase):
    script = Script(auth="pap", drop_first_lcp_request=True)


class ChapThroughADroppedLcpRequest(DroppedRequest, unittest.TestCase):
    script = Script(auth="chap", drop_first_lcp_request=True)


class PapWithTheDnsOptionsRejected(RejectedDns, unittest.TestCase):
    script = Script(auth="pap", reject_dns=True)


class ChapWithTheDnsOptionsRejected(RejectedDns, unittest.TestCase):
    script = Script(auth="chap", reject_dns=True)


class PapWithAWrongPassword(Refused, unittest.TestCase):
    script = Script(auth="pap")


class ChapWithAWrongPassword(Refused, unittest.TestCase):
    script = Script(auth="chap")


if __name__ == "__main__":
    unittest.main()
