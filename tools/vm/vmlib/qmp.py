"""A small client for QEMU's machine protocol (QMP) over a unix socket.

Replies and asynchronous events share one stream: events that arrive while
a command waits for its reply are kept, in order, for `events()`."""

import json
import socket
import time


class QmpError(Exception):
    """The monitor refused a command; `error_class` is its class name."""

    def __init__(self, command, error):
        self.command = command
        self.error_class = error.get("class", "")
        self.description = error.get("desc", "")
        super().__init__(f"{command}: {self.error_class}: {self.description}")


class QmpClient:
    def __init__(self, sock):
        self._sock = sock
        self._buffer = b""
        self._events = []
        self._next_id = 0
        greeting = self._read_message()
        if "QMP" not in greeting:
            raise ConnectionError(f"not a monitor greeting: {greeting!r}")
        self.version = greeting["QMP"].get("version", {}).get("qemu", {})
        self.execute("qmp_capabilities")

    @classmethod
    def connect(cls, path, timeout=10.0):
        """Connects to the socket at `path`, waiting up to `timeout` seconds
        for QEMU to create it."""
        deadline = time.monotonic() + timeout
        while True:
            sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                sock.connect(path)
                sock.settimeout(60.0)
                return cls(sock)
            except (FileNotFoundError, ConnectionRefusedError):
                sock.close()
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.05)

    def close(self):
        self._sock.close()

    def execute(self, command, **arguments):
        """Runs `command` and returns its "return" value; raises QmpError
        when the monitor answers with an error."""
        self._next_id += 1
        request = {"execute": command, "id": self._next_id}
        if arguments:
            request["arguments"] = arguments
        self._sock.sendall(json.dumps(request).encode() + b"\n")
        while True:
            message = self._read_message()
            if "event" in message:
                self._events.append(message)
                continue
            if message.get("id") != self._next_id:
                continue
            if "error" in message:
                raise QmpError(command, message["error"])
            return message.get("return")

    def events(self):
        """Returns and forgets the events received so far."""
        self._sock.setblocking(False)
        try:
            while True:
                message = self._try_buffered() or self._read_available()
                if message is None:
                    break
                if "event" in message:
                    self._events.append(message)
        finally:
            self._sock.setblocking(True)
            self._sock.settimeout(60.0)
        events, self._events = self._events, []
        return events

    def _try_buffered(self):
        if b"\n" not in self._buffer:
            return None
        line, self._buffer = self._buffer.split(b"\n", 1)
        return json.loads(line) if line.strip() else self._try_buffered()

    def _read_available(self):
        try:
            chunk = self._sock.recv(65536)
        except BlockingIOError:
            return None
        if not chunk:
            return None
        self._buffer += chunk
        return self._try_buffered()

    def _read_message(self):
        while True:
            message = self._try_buffered()
            if message is not None:
                return message
            chunk = self._sock.recv(65536)
            if not chunk:
                raise ConnectionError("the monitor closed the connection")
            self._buffer += chunk
