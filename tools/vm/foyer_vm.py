#!/usr/bin/python3
"""Drives the board's firmware in QEMU, for people and for the tests.

As a library:  sys.path has this folder;  `from foyer_vm import Vm`.
As a command:  foyer_vm.py run | screenshot <png> | key <name>... |
               type <text> | click <x> <y> | move <x> <y> | trace | vars |
               stop
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vmlib.machine import Vm, VmError, kvm_usable, repo_root  # noqa: E402
from vmlib.qmp import QmpClient, QmpError  # noqa: E402
from vmlib import varstore  # noqa: E402

__all__ = ["Vm", "VmError", "QmpClient", "QmpError", "kvm_usable", "varstore"]

RUN_NAME = "run"
# The system disk of `run` holds the test program as the removable-media
# default file, so that booting the disk shows something.
RUN_SYSTEM_FILES = {"EFI/BOOT/BOOTX64.EFI": "hello.efi"}
# The USB stick of `run` carries a sample firmware image for the flash tool.
RUN_STICK_FILES = {"BOARD.CAP": os.path.join("capsules", "BOARD.CAP")}


def _run(arguments):
    out = os.path.join(repo_root(), "out")
    display = "window" if os.environ.get("DISPLAY") and not arguments.vnc \
        else "vnc"
    system_files = {path: os.path.join(out, name)
                    for path, name in RUN_SYSTEM_FILES.items()}
    missing = [path for path in system_files.values()
               if not os.path.isfile(path)]
    if missing:
        raise VmError(f"{missing[0]} is missing: run `make image` first")
    stick_files = {path: os.path.join(out, name)
                   for path, name in RUN_STICK_FILES.items()
                   if os.path.isfile(os.path.join(out, name))}
    vm = Vm(name=RUN_NAME, vars_path=os.path.join(out, "vm", "vars.fd"),
            system_files=system_files, stick_files=stick_files,
            fresh_vars=arguments.fresh, mouse=not arguments.no_mouse,
            network="user" if arguments.network else None, display=display)
    vm.start()
    print(f"Foyer is booting ({vm.accel}); settings persist in "
          f"{os.path.relpath(vm.vars_path)}.")
    if vm.vnc_display is not None:
        print(f"Screen: VNC at 127.0.0.1:{5900 + vm.vnc_display} "
              f"(display :{vm.vnc_display}).")
    else:
        print("Screen: in its own window.")
    print(f"Debug trace: {os.path.relpath(vm.debug_log)}.  Stop with Ctrl-C "
          f"or `{sys.argv[0]} stop`.")
    try:
        vm.wait()
    except KeyboardInterrupt:
        vm.stop()
    return 0


def _attached(function):
    def command(arguments):
        vm = Vm.attach(arguments.name)
        try:
            return function(vm, arguments) or 0
        finally:
            vm.detach()
    return command


@_attached
def _screenshot(vm, arguments):
    image = vm.screen()
    image.save(arguments.path, "PNG")
    print(f"{arguments.path}: {image.size[0]}x{image.size[1]}")


@_attached
def _key(vm, arguments):
    for name in arguments.keys:
        vm.key(name)


@_attached
def _type(vm, arguments):
    vm.type_text(arguments.text)


@_attached
def _click(vm, arguments):
    vm.click(arguments.x, arguments.y, arguments.button)


@_attached
def _move(vm, arguments):
    vm.mouse_move(arguments.x, arguments.y)


def _trace(arguments):
    vm = Vm(name=arguments.name)
    sys.stdout.write(vm.trace())
    return 0


def _stop(arguments):
    vm = Vm.attach(arguments.name)
    vm.stop()
    return 0


def _vars(arguments):
    path = arguments.file or os.path.join(repo_root(), "out", "vm", "vars.fd")
    for (name, guid), (attributes, data) in varstore.read_variables(
            path).items():
        preview = data[:24].hex(" ") + (" ..." if len(data) > 24 else "")
        print(f"{guid} {name:<24} attr {attributes:#04x} "
              f"{len(data):5} bytes  {preview}")
    return 0


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--name", default=RUN_NAME,
                        help="which machine (folder under out/vm)")
    commands = parser.add_subparsers(dest="command", required=True)

    run = commands.add_parser("run", help="boot with disk, USB stick, mouse")
    run.add_argument("--no-mouse", action="store_true")
    run.add_argument("--vnc", action="store_true",
                     help="VNC on loopback even where there is a display")
    run.add_argument("--fresh", action="store_true",
                     help="start from the firmware's stock variables")
    run.add_argument("--network", action="store_true",
                     help="user networking for the network card")
    run.set_defaults(function=_run)

    shot = commands.add_parser("screenshot", help="save the screen as PNG")
    shot.add_argument("path")
    shot.set_defaults(function=_screenshot)

    key = commands.add_parser("key", help="press keys: F2 Enter ctrl-alt-delete")
    key.add_argument("keys", nargs="+")
    key.set_defaults(function=_key)

    text = commands.add_parser("type", help="type text")
    text.add_argument("text")
    text.set_defaults(function=_type)

    for name, function in (("click", _click), ("move", _move)):
        pointer = commands.add_parser(name, help=f"{name} the mouse at x y")
        pointer.add_argument("x", type=int)
        pointer.add_argument("y", type=int)
        if name == "click":
            pointer.add_argument("--button", default="left",
                                 choices=["left", "right", "middle"])
        pointer.set_defaults(function=function)

    commands.add_parser("trace", help="print the debug trace").set_defaults(
        function=_trace)
    commands.add_parser("stop", help="quit the machine").set_defaults(
        function=_stop)

    variables = commands.add_parser("vars", help="list the UEFI variables")
    variables.add_argument("--file", help="a variable file (default: the "
                           "one `run` keeps)")
    variables.set_defaults(function=_vars)

    arguments = parser.parse_args(argv)
    try:
        return arguments.function(arguments)
    except (VmError, QmpError, varstore.StoreError, ValueError) as error:
        print(f"foyer_vm: {error}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
