"""A scripted PPPoE access concentrator on a tap: it answers discovery with
the service "BIOS", negotiates LCP, asks for PAP or CHAP with MD5, checks
the account itself, and hands out an address and DNS servers with IPCP.
A script sets the few ways in which it misbehaves. It runs in a thread
over a raw packet socket, which must be opened inside the namespace that
holds the tap.

Given a tun device name, it also carries IPv4: once IPCP is done, the IPv4
packets of the session go out of the tun into the namespace, whose kernel
routes the assigned address back into the tun, and what comes back is
sent to the client inside session frames. The tun is made in the
namespace the concentrator is made in."""

import dataclasses
import fcntl
import hashlib
import os
import select
import socket
import struct
import threading

ETH_P_ALL = 0x0003
PACKET_OUTGOING = 4
DISCOVERY, SESSION = 0x8863, 0x8864
PADI, PADO, PADR, PADS, PADT = 0x09, 0x07, 0x19, 0x65, 0xA7
TAG_SERVICE, TAG_AC_NAME, TAG_HOST_UNIQ, TAG_COOKIE = 0x0101, 0x0102, \
    0x0103, 0x0104
LCP, PAP, CHAP, IPCP, IPV4 = 0xC021, 0xC023, 0xC223, 0x8021, 0x0021
CONF_REQ, CONF_ACK, CONF_NAK, CONF_REJ = 1, 2, 3, 4
OPT_ADDRESS, OPT_DNS1, OPT_DNS2 = 3, 129, 131
MIN_FRAME = 60
TUNSETIFF, IFF_TUN, IFF_NO_PI = 0x400454CA, 0x0001, 0x1000
SESSION_MTU = 1492  # an Ethernet payload less the PPPoE header and protocol


@dataclasses.dataclass
class Script:
    auth: str = "pap"               # "pap" or "chap"
    account: str = "user@isp"       # the account the concentrator accepts
    password: str = "Vm-Pa55word"
    service: str = "BIOS"
    name: str = "foyer-ac"
    drop_first_lcp_request: bool = False
    reject_dns: bool = False


class Concentrator:
    MAC = bytes.fromhex("02ac00000001")
    SESSION_ID = 0x2A51
    OWN_ADDRESS = bytes([10, 64, 0, 1])
    ASSIGNED = bytes([10, 64, 1, 7])
    DNS1 = bytes([192, 0, 2, 53])
    DNS2 = bytes([192, 0, 2, 54])
    COOKIE = bytes([0xC0, 0x0C, 0x1E])

    def __init__(self, tap, script, tun=None):
        self.script = script
        self.tun = None
        if tun is not None:
            self.tun = os.open("/dev/net/tun", os.O_RDWR)
            fcntl.ioctl(self.tun, TUNSETIFF,
                        struct.pack("16sH", tun.encode(), IFF_TUN | IFF_NO_PI))
        self._client = None       # the client's MAC once IPCP is done
        self.socket = socket.socket(socket.AF_PACKET, socket.SOCK_RAW,
                                    socket.htons(ETH_P_ALL))
        self.socket.bind((tap, 0))
        self._stop_read, self._stop_write = os.pipe()
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._next_id = 0x60
        self._challenge = None
        self._challenge_id = None
        self._sent_lcp_request = False
        # What the concentrator saw of the client.
        self.lcp_requests = []    # options of each LCP Configure-Request
        self.ipcp_requests = []   # options of each IPCP Configure-Request
        self.authenticated = None  # True/False once the client tried
        self.padts = []           # session ids of the PADTs received
        self.carried = 0          # IPv4 packets carried each way
        self.errors = []

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        os.write(self._stop_write, b"x")
        self._thread.join(10)
        os.close(self._stop_read)
        os.close(self._stop_write)
        self.socket.close()
        if self.tun is not None:
            os.close(self.tun)

    def _serve(self):
        sources = [self.socket, self._stop_read] + \
            ([self.tun] if self.tun is not None else [])
        while True:
            ready, _, _ = select.select(sources, [], [])
            if self._stop_read in ready:
                return
            if self.tun is not None and self.tun in ready:
                packet = os.read(self.tun, 65536)
                if self._client is not None and len(packet) <= SESSION_MTU:
                    self.carried += 1
                    self._send(self._client, SESSION, 0, self.SESSION_ID,
                               struct.pack("!H", IPV4) + packet)
            if self.socket not in ready:
                continue
            frame, address = self.socket.recvfrom(2048)
            if address[2] == PACKET_OUTGOING or frame[6:12] == self.MAC:
                continue
            try:
                self._on_frame(frame)
            except Exception as error:  # noqa: BLE001 - kept for the test
                self.errors.append(f"{error!r} on {frame.hex()}")

    # Framing.

    def _send(self, client, ether_type, code, session, payload):
        frame = client + self.MAC + struct.pack(
            "!HBBHH", ether_type, 0x11, code, session, len(payload)) + payload
        self.socket.send(frame.ljust(MIN_FRAME, b"\0"))

    def _send_ppp(self, client, protocol, code, identifier, data):
        packet = struct.pack("!HBBH", protocol, code, identifier,
                             4 + len(data)) + data
        self._send(client, SESSION, 0, self.SESSION_ID, packet)

    def _own_id(self):
        self._next_id += 1
        return self._next_id

    def _on_frame(self, frame):
        ether_type, _, code, session, length = struct.unpack_from(
            "!HBBHH", frame, 12)
        payload = frame[20:20 + length]
        client = frame[6:12]
        if ether_type == DISCOVERY:
            self._on_discovery(client, code, session, payload)
        elif ether_type == SESSION and session == self.SESSION_ID and \
                payload[:2] == struct.pack("!H", IPV4):
            if self.tun is not None and self._client == client:
                self.carried += 1
                os.write(self.tun, payload[2:])
        elif ether_type == SESSION and session == self.SESSION_ID:
            protocol, code, identifier, size = struct.unpack_from(
                "!HBBH", payload)
            data = payload[6:2 + size]
            handler = {LCP: self._on_lcp, PAP: self._on_pap,
                       CHAP: self._on_chap, IPCP: self._on_ipcp}.get(protocol)
            if handler:
                handler(client, code, identifier, data)

    # Discovery.

    @staticmethod
    def _tag(tag_type, value):
        return struct.pack("!HH", tag_type, len(value)) + value

    def _on_discovery(self, client, code, session, payload):
        tags = {}
        at = 0
        while at + 4 <= len(payload):
            tag_type, size = struct.unpack_from("!HH", payload, at)
            tags[tag_type] = payload[at + 4:at + 4 + size]
            at += 4 + size
        service = self._tag(TAG_SERVICE, self.script.service.encode())
        uniq = self._tag(TAG_HOST_UNIQ, tags[TAG_HOST_UNIQ]) \
            if TAG_HOST_UNIQ in tags else b""
        if code == PADI:
            self._send(client, DISCOVERY, PADO, 0,
                       self._tag(TAG_AC_NAME, self.script.name.encode())
                       + service + uniq + self._tag(TAG_COOKIE, self.COOKIE))
        elif code == PADR and tags.get(TAG_COOKIE) == self.COOKIE:
            self._send(client, DISCOVERY, PADS, self.SESSION_ID,
                       service + uniq)
        elif code == PADT:
            self.padts.append(session)

    # LCP and authentication.

    def _on_lcp(self, client, code, identifier, data):
        if code == CONF_REQ:
            self.lcp_requests.append(data)
            if self.script.drop_first_lcp_request and \
                    len(self.lcp_requests) == 1:
                return  # as if its PPP process were not listening yet
            self._send_ppp(client, LCP, CONF_ACK, identifier, data)
            if not self._sent_lcp_request:
                self._sent_lcp_request = True
                auth = b"\x03\x04\xc0\x23" if self.script.auth == "pap" \
                    else b"\x03\x05\xc2\x23\x05"
                options = b"\x01\x04\x05\xd4" + b"\x05\x06" + \
                    bytes.fromhex("5eed1e55") + auth
                self._send_ppp(client, LCP, CONF_REQ, self._own_id(), options)
        elif code == CONF_ACK and self.script.auth == "chap":
            self._challenge = os.urandom(16)
            self._challenge_id = self._own_id()
            self._send_ppp(client, CHAP, 1, self._challenge_id,
                           bytes([16]) + self._challenge
                           + self.script.name.encode())

    def _verdict(self, client, good):
        self.authenticated = good
        if good:
            self._send_ppp(client, IPCP, CONF_REQ, self._own_id(),
                           bytes([OPT_ADDRESS, 6]) + self.OWN_ADDRESS)

    def _on_pap(self, client, code, identifier, data):
        if code != 1:
            return
        name = data[1:1 + data[0]]
        password = data[2 + data[0]:2 + data[0] + data[1 + data[0]]]
        good = (name == self.script.account.encode()
                and password == self.script.password.encode())
        message = b"welcome" if good else b"bad account"
        self._send_ppp(client, PAP, 2 if good else 3, identifier,
                       bytes([len(message)]) + message)
        self._verdict(client, good)

    def _on_chap(self, client, code, identifier, data):
        if code != 2 or self._challenge is None:
            return
        value = data[1:1 + data[0]]
        name = data[1 + data[0]:]
        expected = hashlib.md5(bytes([identifier])
                               + self.script.password.encode()
                               + self._challenge).digest()
        good = (identifier == self._challenge_id and value == expected
                and name == self.script.account.encode())
        self._send_ppp(client, CHAP, 3 if good else 4, identifier,
                       b"welcome" if good else b"bad account")
        self._verdict(client, good)

    # IPCP.

    def _on_ipcp(self, client, code, identifier, data):
        if code != CONF_REQ:
            return
        self.ipcp_requests.append(data)
        offered = {OPT_ADDRESS: self.ASSIGNED, OPT_DNS1: self.DNS1,
                   OPT_DNS2: self.DNS2}
        options = [data[at:at + data[at + 1]]
                   for at in range(0, len(data), 6)]
        dns = [o for o in options if o[0] in (OPT_DNS1, OPT_DNS2)]
        if self.script.reject_dns and dns:
            self._send_ppp(client, IPCP, CONF_REJ, identifier, b"".join(dns))
            return
        wrong = [o for o in options if o[2:] != offered[o[0]]]
        if wrong:
            nak = b"".join(bytes([o[0], 6]) + offered[o[0]] for o in wrong)
            self._send_ppp(client, IPCP, CONF_NAK, identifier, nak)
        else:
            self._send_ppp(client, IPCP, CONF_ACK, identifier, data)
            self._client = client
