#!/usr/bin/python3
"""Runs the machine tests (tests/vm/test_*.py) against the built images in
out/; each test class boots one fresh machine. Exit status 0 when all pass.

    run_all.py [-k pattern] [test module or Class names...]
"""

import os
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)


def main(argv):
    selected = [a for a in argv if not a.startswith("-")]
    patterns = [argv[i + 1] for i, a in enumerate(argv) if a == "-k"]
    selected = [a for a in selected if a not in patterns]
    loader = unittest.TestLoader()
    if patterns:
        loader.testNamePatterns = [f"*{p}*" for p in patterns]
    if selected:
        suite = loader.loadTestsFromNames(selected)
    else:
        suite = loader.discover(HERE, pattern="test_*.py", top_level_dir=HERE)
    started = time.monotonic()
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    print(f"machine tests: {time.monotonic() - started:.1f} s")
    return 0 if result.wasSuccessful() and result.testsRun else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
