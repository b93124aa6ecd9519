#!/usr/bin/python3
"""Checks that includes point one way between the source folders.

Each folder may include itself and the folders listed for it; anything else
it includes from the tree is a fault. The driver's published interfaces are
the one road from a stand-in firmware module into the driver's folders.
Prints each fault as file:line and exits 1 when there is one.
"""

import re
import subprocess
import sys

from fault_report import report

LAYERS = {
    "platform": set(),
    "engine": {"platform", "resources"},
    "ui": {"platform", "engine", "resources"},
    "board": {"platform", "engine", "ui", "resources"},
    "update": {"platform", "engine", "ui", "board", "resources"},
    "reference_board": {"platform", "resources", "tools"},
}

# Protocols the driver installs for other drivers to call.
PUBLISHED = {
    "engine/core/companion_protocol.h",
    "engine/core/post_manager_protocol.h",
    "engine/core/setup_interface_protocol.h",
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def faults(root):
    names = subprocess.run(["git", "ls-files", "--", "*.cpp", "*.h", "*.inc"], cwd=root, check=True,
                           capture_output=True, text=True).stdout.split()
    for name in names:
        layer = name.split("/", 1)[0]
        if layer not in LAYERS:
            continue
        allowed = LAYERS[layer] | {layer}
        text = (root / name).read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            top = target.split("/", 1)[0]
            if "/" not in target or top not in LAYERS and top != "resources" and top != "tools":
                continue
            if top in allowed or (layer == "reference_board" and target in PUBLISHED):
                continue
            yield f"{name}:{number}: {layer}/ must not include {target}"


if __name__ == "__main__":
    sys.exit(report(faults))
