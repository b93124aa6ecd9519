#!/usr/bin/env python3
"""Boots the image probe (probe.cpp) in QEMU with OVMF and reads its verdict
from the debug console.

  boot_probe.py image_probe.efi
"""

import os
import shutil
import subprocess
import sys
import tempfile

OVMF_CODE = "/usr/share/OVMF/OVMF_CODE_4M.fd"
OVMF_VARS = "/usr/share/OVMF/OVMF_VARS_4M.fd"
# A bound on a hung boot, not a measure of speed.
BOOT_LIMIT_SECONDS = 300


def main(argv):
    image = argv[0]
    if not os.path.exists(image):
        print(f"{image} is missing: build the uefi flavour first")
        return 1
    with tempfile.TemporaryDirectory() as directory:
        variables = os.path.join(directory, "vars.fd")
        log = os.path.join(directory, "debug.log")
        shutil.copyfile(OVMF_VARS, variables)
        command = ["qemu-system-x86_64", "-M", "q35", "-m", "512", "-display", "none", "-net", "none",
                   "-drive", f"if=pflash,format=raw,readonly=on,file={OVMF_CODE}",
                   "-drive", f"if=pflash,format=raw,file={variables}", "-kernel", image,
                   "-debugcon", f"file:{log}", "-global", "isa-debugcon.iobase=0x402"]
        try:
            subprocess.run(command, stdin=subprocess.DEVNULL, timeout=BOOT_LIMIT_SECONDS, check=False)
        except subprocess.TimeoutExpired:
            print("the probe did not power the machine off")
        with open(log, encoding="latin-1") as file:
            lines = [line.strip() for line in file if line.startswith("image probe:")]
    print("\n".join(lines) or "the probe never ran")
    return 0 if "image probe: passed" in lines else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
