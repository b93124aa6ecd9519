"""A network namespace of a test's own: a tap for the machine's network
card, programs started inside it, and everything removed at the end."""

import contextlib
import ctypes
import os
import subprocess
import time

CLONE_NEWNET = 0x40000000


class Namespace:
    """`ip netns` namespace `name` with a tap `tap` that is up."""

    def __init__(self, name, tap="tap0"):
        self.name = name
        self.tap = tap
        self.processes = []

    def __enter__(self):
        subprocess.run(["ip", "netns", "add", self.name], check=True)
        try:
            self.run("ip", "link", "set", "lo", "up")
            self.run("ip", "tuntap", "add", "dev", self.tap, "mode", "tap")
            self.run("ip", "link", "set", self.tap, "up")
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            stop(process)
        subprocess.run(["ip", "netns", "del", self.name], check=False)

    def run(self, *command):
        return subprocess.run(["ip", "netns", "exec", self.name, *command],
                              check=True, capture_output=True, text=True)

    def start(self, *command, **options):
        """A program running inside; stopped when the namespace goes."""
        process = subprocess.Popen(
            ["ip", "netns", "exec", self.name, *command], **options)
        self.processes.append(process)
        return process

    @contextlib.contextmanager
    def entered(self):
        """Runs the block with this thread inside the namespace, so that
        what it starts (QEMU and its tap) lives there."""
        libc = ctypes.CDLL(None, use_errno=True)
        own = os.open("/proc/thread-self/ns/net", os.O_RDONLY)
        target = os.open(f"/run/netns/{self.name}", os.O_RDONLY)
        try:
            if libc.setns(target, CLONE_NEWNET) != 0:
                raise OSError(ctypes.get_errno(), "setns")
            try:
                yield
            finally:
                if libc.setns(own, CLONE_NEWNET) != 0:
                    raise OSError(ctypes.get_errno(), "setns back")
        finally:
            os.close(own)
            os.close(target)


def stop(process, timeout=10.0):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def wait_for_file_text(path, text, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.exists(path):
            with open(path, errors="replace") as f:
                if text in f.read():
                    return
        time.sleep(0.1)
    raise AssertionError(f"{text!r} never appeared in {path}")
