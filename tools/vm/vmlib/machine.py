"""One QEMU machine running the board's firmware: launch, input, screen,
debug trace and variables."""

import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time

from . import disks, keys, varstore
from .qmp import QmpClient

QEMU = "qemu-system-x86_64"
OVMF_CODE = "/usr/share/OVMF/OVMF_CODE_4M.fd"
OVMF_VARS = "/usr/share/OVMF/OVMF_VARS_4M.fd"
MEMORY_MIB = 1024
VNC_BASE_PORT = 5900
# Unix socket paths longer than this do not fit sockaddr_un.
SOCKET_PATH_LIMIT = 100

_kvm_verdict = None


def repo_root():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.normpath(os.path.join(here, "..", "..", ".."))


def kvm_usable():
    """Whether KVM runs this firmware here. Opening /dev/kvm is not enough:
    some hosts fail on the firmware's first instructions, so a short trial
    boot decides, once per process. FOYER_VM_ACCEL=kvm|tcg overrides."""
    global _kvm_verdict
    forced = os.environ.get("FOYER_VM_ACCEL")
    if forced:
        return forced == "kvm"
    if _kvm_verdict is None:
        _kvm_verdict = _try_kvm()
    return _kvm_verdict


def _try_kvm():
    try:
        os.close(os.open("/dev/kvm", os.O_RDWR))
    except OSError:
        return False
    with tempfile.TemporaryDirectory(prefix="foyer-kvm-") as folder:
        vars_copy = os.path.join(folder, "vars.fd")
        shutil.copyfile(OVMF_VARS, vars_copy)
        sock = os.path.join(folder, "qmp.sock")
        qemu = subprocess.Popen(
            [QEMU, "-accel", "kvm", "-M", "q35", "-m", str(MEMORY_MIB),
             "-display", "none", "-nodefaults",
             "-drive", f"if=pflash,format=raw,readonly=on,file={OVMF_CODE}",
             "-drive", f"if=pflash,format=raw,file={vars_copy}",
             "-qmp", f"unix:{sock},server=on,wait=off"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            monitor = QmpClient.connect(sock, timeout=5.0)
            time.sleep(1.0)
            status = monitor.execute("query-status")["status"]
            monitor.close()
            return status == "running"
        except (OSError, ConnectionError):
            return False
        finally:
            qemu.kill()
            qemu.wait()


def _free_vnc_display():
    for display in range(10, 100):
        with socket.socket() as probe:
            try:
                probe.bind(("127.0.0.1", VNC_BASE_PORT + display))
                return display
            except OSError:
                continue
    raise RuntimeError("no free VNC display on loopback")


class VmError(Exception):
    pass


class Vm:
    """A machine booting `kernel` (default out/board.efi) under OVMF.

    Its files live in out/vm/<name>/: debug.log (port 0x402), serial.log,
    qemu.log, the monitor socket, the disks and, unless `vars_path` names a
    file that outlives the run, a fresh copy of the firmware's variables."""

    def __init__(self, name="test", kernel=None, out_dir=None, vars_path=None,
                 fresh_vars=True, mouse=True, disk=True, usb_stick=True,
                 system_files=None, stick_files=None, network=None,
                 display="none", extra_args=None):
        self.root = repo_root()
        out = out_dir or os.path.join(self.root, "out")
        self.folder = os.path.join(out, "vm", name)
        self.kernel = kernel if kernel is not None else os.path.join(
            out, "board.efi")
        self.vars_path = vars_path or os.path.join(self.folder, "vars.fd")
        self.fresh_vars = fresh_vars
        self.mouse = mouse
        self.disk = disk
        self.usb_stick = usb_stick
        self.system_files = system_files or {}
        self.stick_files = stick_files or {}
        self.network = network
        self.display = display
        self.extra_args = list(extra_args or [])
        self.debug_log = os.path.join(self.folder, "debug.log")
        self.serial_log = os.path.join(self.folder, "serial.log")
        self.qemu_log = os.path.join(self.folder, "qemu.log")
        self.state_file = os.path.join(self.folder, "state.json")
        self.accel = None
        self.vnc_display = None
        self.process = None
        self.attached_pid = None
        self.monitor = None
        self._socket_folder = None
        self._shots = 0

    # Life cycle.

    def start(self):
        """Prepares the files and starts QEMU; returns once the monitor
        answers."""
        if self.kernel and not os.path.isfile(self.kernel):
            raise VmError(f"{self.kernel} is missing: run `make image` first")
        os.makedirs(self.folder, exist_ok=True)
        for log in (self.debug_log, self.serial_log):
            open(log, "wb").close()
        if self.fresh_vars or not os.path.exists(self.vars_path):
            os.makedirs(os.path.dirname(self.vars_path), exist_ok=True)
            shutil.copyfile(OVMF_VARS, self.vars_path)
        self._prepare_sockets()
        self._prepare_disks()
        self.accel = "kvm" if kvm_usable() else "tcg"
        command = self.command_line()
        with open(self.qemu_log, "wb") as log:
            self.process = subprocess.Popen(command, stdout=log,
                                            stderr=subprocess.STDOUT,
                                            stdin=subprocess.DEVNULL)
        try:
            self.monitor = QmpClient.connect(self.qmp_socket, timeout=10.0)
        except (OSError, ConnectionError) as error:
            self.process.kill()
            self.process.wait()
            raise VmError(f"QEMU did not start: {self._qemu_output()}") \
                from error
        self._write_state()
        return self

    def stop(self, timeout=10.0):
        """Quits QEMU (the variables are then safe to read)."""
        if self.process is None:
            if self.attached_pid is not None and self.monitor is not None:
                self.monitor.execute("quit")
                self.detach()
            return
        if self.process.poll() is None and self.monitor is not None:
            try:
                self.monitor.execute("quit")
            except (OSError, ConnectionError):
                pass
        try:
            self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()
        if self.monitor is not None:
            self.monitor.close()
        self.monitor = None
        self.process = None
        if os.path.exists(self.state_file):
            os.remove(self.state_file)
        if self._socket_folder:
            shutil.rmtree(self._socket_folder, ignore_errors=True)
            self._socket_folder = None

    def wait(self):
        """Waits until QEMU ends by itself (the window is closed)."""
        if self.process is not None:
            self.process.wait()
        self.stop()

    def restart(self):
        """Resets the machine, as the reset button does; the debug trace
        keeps what was written before."""
        self.qmp("system_reset")

    def running(self):
        if self.process is not None:
            return self.process.poll() is None
        if self.attached_pid is not None:
            try:
                os.kill(self.attached_pid, 0)
                return True
            except OSError:
                return False
        return False

    @classmethod
    def attach(cls, name="run", out_dir=None):
        """The machine `name` that another process started, through its
        second monitor socket."""
        vm = cls(name=name, out_dir=out_dir)
        try:
            with open(vm.state_file) as file:
                state = json.load(file)
        except OSError:
            raise VmError(f"no machine named {name!r} is running") from None
        vm.attached_pid = state["pid"]
        if not vm.running():
            raise VmError(f"the machine {name!r} has ended")
        vm.vars_path = state["vars"]
        vm.debug_log = state["debug_log"]
        vm.vnc_display = state["vnc"]
        vm.monitor = QmpClient.connect(state["qmp"], timeout=2.0)
        return vm

    def detach(self):
        if self.monitor is not None:
            self.monitor.close()
        self.monitor = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def qmp(self, command, **arguments):
        if self.monitor is None:
            raise VmError("the machine is not running")
        return self.monitor.execute(command, **arguments)

    # The command line.

    def command_line(self):
        args = [QEMU, "-accel", self.accel or "tcg", "-M", "q35",
                "-m", str(MEMORY_MIB), "-nodefaults", "-vga", "std",
                "-drive", f"if=pflash,format=raw,readonly=on,file={OVMF_CODE}",
                "-drive", f"if=pflash,format=raw,file={self.vars_path}",
                "-debugcon", f"file:{self.debug_log}",
                "-global", "isa-debugcon.iobase=0x402",
                "-serial", f"file:{self.serial_log}",
                "-qmp", f"unix:{self.qmp_socket},server=on,wait=off",
                "-qmp", f"unix:{self.cli_socket},server=on,wait=off",
                "-device", "qemu-xhci,id=xhci"]
        if self.kernel:
            args += ["-kernel", self.kernel]
        if self.mouse:
            args += ["-device", "usb-tablet,bus=xhci.0"]
        if self.disk:
            args += ["-drive", f"if=none,id=system,format=raw,"
                     f"file={self.system_image}",
                     "-device", "nvme,drive=system,serial=FOYER0001"]
        if self.usb_stick:
            args += ["-drive", f"if=none,id=stick,format=raw,"
                     f"file={self.stick_image}",
                     "-device", "usb-storage,bus=xhci.0,drive=stick"]
        args += self._network_args() + self._display_args() + self.extra_args
        return args

    def _network_args(self):
        # No back end by default: the card is there, with no link outside.
        if self.network is None:
            return ["-device", "virtio-net-pci"]
        backend = "user,id=net0" if self.network == "user" else self.network
        return ["-netdev", backend, "-device", "virtio-net-pci,netdev=net0"]

    def _display_args(self):
        if self.display == "window":
            return ["-display", "gtk"]
        if self.display == "vnc":
            self.vnc_display = _free_vnc_display()
            return ["-display", "none", "-vnc", f"127.0.0.1:{self.vnc_display}"]
        return ["-display", "none"]

    def _prepare_sockets(self):
        self.qmp_socket = os.path.join(self.folder, "qmp.sock")
        self.cli_socket = os.path.join(self.folder, "cli.sock")
        if len(self.cli_socket) > SOCKET_PATH_LIMIT:
            self._socket_folder = tempfile.mkdtemp(prefix="foyer-vm-")
            self.qmp_socket = os.path.join(self._socket_folder, "qmp.sock")
            self.cli_socket = os.path.join(self._socket_folder, "cli.sock")
        for path in (self.qmp_socket, self.cli_socket):
            if os.path.exists(path):
                os.remove(path)

    def _prepare_disks(self):
        self.system_image = os.path.join(self.folder, "system.img")
        self.stick_image = os.path.join(self.folder, "stick.img")
        if self.disk and (self.system_files or
                          not os.path.exists(self.system_image)):
            disks.make_fat_image(self.system_image, 64, "FOYERSYS",
                                 self.system_files)
        if self.usb_stick and (self.stick_files or
                               not os.path.exists(self.stick_image)):
            disks.make_fat_image(self.stick_image, 16, "FOYERUSB",
                                 self.stick_files)

    def _write_state(self):
        state = {"pid": self.process.pid, "qmp": self.cli_socket,
                 "vnc": self.vnc_display, "debug_log": self.debug_log,
                 "vars": self.vars_path}
        with open(self.state_file, "w") as file:
            json.dump(state, file)

    def _qemu_output(self):
        try:
            with open(self.qemu_log, errors="replace") as log:
                return log.read().strip()
        except OSError:
            return ""

    # The debug trace.

    def trace(self):
        """Everything the firmware has written to the debug port so far."""
        with open(self.debug_log, "rb") as log:
            return log.read().decode("utf-8", errors="replace")

    def serial(self):
        with open(self.serial_log, "rb") as log:
            return log.read().decode("utf-8", errors="replace")

    def wait_for_trace(self, text, timeout=30.0, after=0):
        """Waits until a line of the debug trace contains `text` and returns
        that line. `after` skips that many characters of the trace, for
        waiting on what comes after a restart."""
        deadline = time.monotonic() + timeout
        while True:
            trace = self.trace()[after:]
            for line in trace.splitlines():
                if text in line:
                    return line
            if not self.running():
                raise VmError(f"QEMU ended before {text!r} was traced: "
                              f"{self._qemu_output()}\n{trace[-2000:]}")
            if time.monotonic() > deadline:
                raise TimeoutError(f"{text!r} not traced in {timeout} s; "
                                   f"trace ends with:\n{trace[-2000:]}")
            time.sleep(0.1)

    # The screen.

    def screen(self):
        """The screen now, as a PIL image."""
        from PIL import Image
        handle, ppm = tempfile.mkstemp(suffix=".ppm", dir=self.folder)
        os.close(handle)
        try:
            self.qmp("screendump", filename=ppm)
            with Image.open(ppm) as picture:
                return picture.convert("RGB")
        finally:
            os.remove(ppm)

    def screenshot(self, path=None):
        """Saves the screen as a PNG at `path` (by default the next
        out/vm/<name>/screen-<n>.png) and returns the path."""
        if path is None:
            self._shots += 1
            path = os.path.join(self.folder, f"screen-{self._shots}.png")
        self.screen().save(path, "PNG")
        return path

    def screen_size(self):
        """(width, height) of the current mode, read off the screen: the
        firmware may change the mode at any time."""
        return self.screen().size

    # Input.

    def key(self, name, hold_ms=None):
        """Presses and releases a key or a chord: "F2", "Enter", "Esc",
        "Up", "a", "ctrl-alt-delete"."""
        arguments = {"keys": [{"type": "qcode", "data": code}
                              for code in keys.chord(name)]}
        if hold_ms is not None:
            arguments["hold-time"] = hold_ms
        self.qmp("send-key", **arguments)

    def type_text(self, text, pause=0.02):
        for chord in keys.text_chords(text):
            self.qmp("send-key", keys=[{"type": "qcode", "data": code}
                                       for code in chord])
            time.sleep(pause)

    def mouse_move(self, x, y, size=None):
        """Moves the tablet's pointer to pixel (x, y) of the screen; `size`
        is the screen's (width, height), by default read off the screen."""
        width, height = size or self.screen_size()
        self.qmp("input-send-event", events=[
            {"type": "abs", "data": {"axis": "x",
                                     "value": keys.abs_axis(x, width)}},
            {"type": "abs", "data": {"axis": "y",
                                     "value": keys.abs_axis(y, height)}}])

    def button(self, button, down):
        self.qmp("input-send-event", events=[
            {"type": "btn", "data": {"down": down, "button": button}}])

    def click(self, x, y, button="left", size=None):
        self.mouse_move(x, y, size)
        self.button(button, True)
        time.sleep(0.05)
        self.button(button, False)

    def wheel(self, delta):
        """Turns the wheel `delta` notches: positive is up (away)."""
        button = "wheel-up" if delta > 0 else "wheel-down"
        for _ in range(abs(delta)):
            self.button(button, True)
            self.button(button, False)

    # Variables.

    def variables(self):
        """{(name, guid): (attributes, data)} read from the variable file;
        only once the machine has stopped, when the file is complete."""
        if self.running():
            raise VmError("stop the machine before reading its variables")
        return varstore.read_variables(self.vars_path)

    def set_variable(self, name, guid, data,
                     attributes=varstore.NV_BS_RT):
        """Sets (or, with data None, deletes) a variable in the stopped
        machine's variable file, for the next start."""
        if self.running():
            raise VmError("stop the machine before changing its variables")
        with open(self.vars_path, "rb") as file:
            store = varstore.VariableStore(file.read())
        image = store.with_variable(name, guid, attributes, data)
        with open(self.vars_path, "wb") as file:
            file.write(image)
