"""The monitor client against a scripted peer that speaks the protocol:
replies matched by id, events kept aside, errors raised."""

import json
import os
import socket
import sys
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..",
                                "tools", "vm"))
from vmlib.qmp import QmpClient, QmpError  # noqa: E402

GREETING = {"QMP": {"version": {"qemu": {"major": 7, "minor": 2,
                                         "micro": 0}}, "capabilities": []}}


class ScriptedMonitor(threading.Thread):
    """Answers each request with the messages `script` gives for it."""

    def __init__(self, sock, script):
        super().__init__(daemon=True)
        self.sock = sock
        self.script = script
        self.requests = []

    def send(self, message):
        # Split writes, as a stream may deliver them.
        data = json.dumps(message).encode() + b"\r\n"
        self.sock.sendall(data[:5])
        self.sock.sendall(data[5:])

    def run(self):
        self.send(GREETING)
        reader = self.sock.makefile("rb")
        for line in reader:
            request = json.loads(line)
            self.requests.append(request)
            for message in self.script(request):
                self.send(message)
        self.sock.close()


def reply(request, value):
    return {"return": value, "id": request["id"]}


EVENT = {"event": "RESET", "data": {"guest": True},
         "timestamp": {"seconds": 1, "microseconds": 0}}


def script(request):
    command = request["execute"]
    if command == "qmp_capabilities":
        return [reply(request, {})]
    if command == "query-status":
        # An event and a reply to an older request come first.
        return [EVENT, {"return": "stale", "id": -1},
                reply(request, {"status": "running"})]
    return [{"error": {"class": "CommandNotFound",
                       "desc": f"The command {command} has not been found"},
             "id": request["id"]}]


class Monitor(unittest.TestCase):
    def setUp(self):
        ours, theirs = socket.socketpair()
        self.peer = ScriptedMonitor(theirs, script)
        self.peer.start()
        self.client = QmpClient(ours)

    def tearDown(self):
        self.client.close()
        self.peer.join(5)

    def test_negotiates_then_matches_replies_and_keeps_events(self):
        self.assertEqual(self.client.version["minor"], 2)
        self.assertEqual(self.client.execute("query-status"),
                         {"status": "running"})
        self.assertEqual(self.client.events(), [EVENT])
        self.assertEqual(self.client.events(), [])
        self.assertEqual([r["execute"] for r in self.peer.requests],
                         ["qmp_capabilities", "query-status"])

    def test_an_error_reply_raises_with_its_class(self):
        with self.assertRaises(QmpError) as raised:
            self.client.execute("no-such-command", value=1)
        self.assertEqual(raised.exception.error_class, "CommandNotFound")
        self.assertEqual(self.peer.requests[-1]["arguments"], {"value": 1})
        # The stream stays in step after an error.
        self.assertEqual(self.client.execute("query-status"),
                         {"status": "running"})


if __name__ == "__main__":
    unittest.main()
