#!/usr/bin/env python3
"""Checks a firmware volume with an independent parser (UEFIExtract): it must
parse without complaint and hold the files named on the command line.

  check_volume.py board.fv <file GUID>:<UI name> ...
"""

import os
import shutil
import subprocess
import sys
import tempfile

# Said of every volume that is not a whole flash image with a reset vector.
NOT_A_FLASH_IMAGE = "not a single Volume Top File is found"


def complaints_and_report(volume):
    with tempfile.TemporaryDirectory() as directory:
        copy = os.path.join(directory, "volume.fv")
        shutil.copyfile(volume, copy)
        result = subprocess.run(["UEFIExtract", copy, "report"], capture_output=True, text=True, check=False)
        lines = (result.stdout + result.stderr).splitlines()
        complaints = [line for line in lines if line.strip() and NOT_A_FLASH_IMAGE not in line]
        if result.returncode != 0:
            complaints.append(f"UEFIExtract exited with {result.returncode}")
        with open(copy + ".report.txt", encoding="utf-8", errors="replace") as file:
            return complaints, file.read()


def main(argv):
    if not os.path.exists(argv[0]):
        print(f"{argv[0]} is missing: build the images first (make image)")
        return 1
    complaints, report = complaints_and_report(argv[0])
    for complaint in complaints:
        print(f"complaint: {complaint}")
    missing = []
    for expected in argv[1:]:
        guid, _, name = expected.partition(":")
        if not any(guid.upper() in line and line.rstrip().endswith(f"| {name}") for line in report.splitlines()):
            missing.append(expected)
            print(f"missing file: {expected}")
    if complaints or missing:
        print(report)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
