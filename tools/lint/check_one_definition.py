#!/usr/bin/python3
"""Checks that no two headers define an inline variable of one name.

An inline variable is one object in the whole program: when two headers of
the driver define one name in one namespace, the linker keeps either
definition without a word, and a source file that includes the other one
reads the wrong value wherever it takes the address. Prints each name so
defined with its files and exits 1 when there is one.
"""

import collections
import re
import subprocess
import sys

from fault_report import report

FOLDERS = ("platform", "engine", "ui", "board", "update", "reference_board", "resources")

TOKEN = re.compile(
    r"namespace\s+([A-Za-z_][\w:]*)?\s*\{"
    r"|^\s*inline\s+(?:static\s+)?(?:constexpr\s+|const\s+)*[^=;(){}]*?\b([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*[={]"
    r"|\{|\}",
    re.M)


def strip(text):
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r'"(?:\\.|[^"\\])*"', '""', text)


def definitions(name, text):
    """(namespace, variable) for each inline variable at namespace scope."""
    scopes = []
    for match in TOKEN.finditer(strip(text)):
        token = match.group(0)
        if token.startswith("namespace"):
            scopes.append(match.group(1) or "")
        elif match.group(2):
            if None not in scopes and "" not in scopes:
                yield "::".join(scopes), match.group(2)
            if token.rstrip().endswith("{"):
                scopes.append(None)
        elif token == "{":
            scopes.append(None)
        elif scopes:
            scopes.pop()


def faults(root):
    names = subprocess.run(["git", "ls-files", "--", *(f"{folder}/*.h" for folder in FOLDERS)], cwd=root,
                           check=True, capture_output=True, text=True).stdout.split()
    places = collections.defaultdict(set)
    for name in names:
        text = (root / name).read_text(encoding="utf-8", errors="replace")
        for scope, variable in definitions(name, text):
            places[(scope, variable)].add(name)
    for (scope, variable), files in sorted(places.items()):
        if len(files) > 1:
            qualified = f"{scope}::{variable}" if scope else variable
            yield f"{qualified} is defined in {', '.join(sorted(files))}"


if __name__ == "__main__":
    sys.exit(report(faults))
