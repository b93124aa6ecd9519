#!/usr/bin/python3
"""Writes the capsule probe's images, each carrying the board's flash driver
(made with the capsule tool), and the assembly that builds them into the
probe:

  make_probe_images.py --driver board_flash_driver.efi -o <folder>
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "capsule"))

import make_capsule  # noqa: E402

MODEL = "STORMGATE IV ARCH"
VERSION = ("60", "02")
DATE = "03/14/2019"
# The DOS header's count of bytes on the last page: no PE32+ loader reads
# it, so the changed driver still loads and would run if nothing stopped it.
UNREAD_DRIVER_BYTE = 2


def images(driver):
    payload = bytes((index * 7 + 3) & 0xFF for index in range(16 * 1024))
    changed = bytearray(driver)
    changed[UNREAD_DRIVER_BYTE] ^= 0x01
    board = make_capsule.capsule(driver, payload, MODEL, VERSION, DATE, "lzma", nested=True)
    return {
        "Lzma": board,
        "Standard": make_capsule.capsule(driver, payload, MODEL, VERSION, DATE, "standard", nested=True),
        "Stored": make_capsule.capsule(driver, payload, MODEL, VERSION, DATE, "stored"),
        "Changed": make_capsule.capsule(bytes(changed), payload, MODEL, VERSION, DATE, "lzma", nested=True),
        "Cut": board[:len(board) * 3 // 4],
    }


def assembly(names, folder):
    lines = ["// The capsule probe's images.", '  .section .rodata.probe_images, "a"']
    for name in names:
        lines += ["  .balign 16", f"  .globl g{name}Image", f"  .hidden g{name}Image", f"g{name}Image:",
                  f'  .incbin "{os.path.join(folder, name + ".cap")}"', f"g{name}ImageEnd:", "  .balign 8",
                  f"  .globl g{name}ImageSize", f"  .hidden g{name}ImageSize", f"g{name}ImageSize:",
                  f"  .quad g{name}ImageEnd - g{name}Image"]
    lines.append('  .section .note.GNU-stack, "", @progbits')
    return "\n".join(lines) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--driver", required=True)
    parser.add_argument("-o", "--output", required=True)
    arguments = parser.parse_args(argv)
    with open(arguments.driver, "rb") as file:
        driver = file.read()
    os.makedirs(arguments.output, exist_ok=True)
    made = images(driver)
    for name, data in made.items():
        with open(os.path.join(arguments.output, name + ".cap"), "wb") as file:
            file.write(data)
    with open(os.path.join(arguments.output, "probe_images.S"), "w") as file:
        file.write(assembly(made, os.path.abspath(arguments.output)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
