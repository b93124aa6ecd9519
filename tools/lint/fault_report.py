"""The one way the tree's own checks end: each fault on a line of its own,
and exit status 1 when there is one."""

import pathlib


def report(faults):
    """Runs faults(root) over the tree this folder belongs to; returns the
    exit status."""
    root = pathlib.Path(__file__).resolve().parents[2]
    found = list(faults(root))
    for fault in found:
        print(fault)
    return 1 if found else 0
