#!/usr/bin/python3
"""Runs the machine tests (tests/vm/test_*.py) against the built images in
out/; each test class boots one fresh machine. Exit status 0 when all pass.

    run_all.py [-j jobs] [-k pattern] [test module or Class names...]

With no names, every module runs, several at once (-j, or FOYER_VM_JOBS;
default 4): each module in a process of its own, its machines in folders of
their own under out/vm/, its report printed whole when it ends."""

import concurrent.futures
import os
import re
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

DEFAULT_JOBS = 4
RAN = re.compile(r"^Ran (\d+) tests? in ", re.MULTILINE)


def option(argv, name):
    """The value after `name` in argv, and argv without both."""
    if name not in argv:
        return None, argv
    at = argv.index(name)
    return argv[at + 1], argv[:at] + argv[at + 2:]


def run_serially(names, patterns):
    loader = unittest.TestLoader()
    if patterns:
        loader.testNamePatterns = [f"*{p}*" for p in patterns]
    if names:
        suite = loader.loadTestsFromNames(names)
    else:
        suite = loader.discover(HERE, pattern="test_*.py", top_level_dir=HERE)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return result.wasSuccessful() and result.testsRun > 0


def run_module(module):
    """(module, passed, tests run, report) of one module in its own process."""
    command = [sys.executable, os.path.abspath(__file__), "-j", "1", module]
    done = subprocess.run(command, cwd=HERE, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True)
    counts = RAN.findall(done.stdout)
    return module, done.returncode == 0, int(counts[-1]) if counts else 0, \
        done.stdout


def run_in_parallel(jobs):
    modules = sorted(name[:-3] for name in os.listdir(HERE)
                     if name.startswith("test_") and name.endswith(".py"))
    failed, total = [], 0
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for module, passed, count, report in pool.map(run_module, modules):
            print(f"===== {module}: {'ok' if passed else 'FAILED'}", flush=True)
            print(report, flush=True)
            total += count
            if not passed:
                failed.append(module)
    print(f"machine tests: {total} in {len(modules)} modules"
          + (f", failed: {' '.join(failed)}" if failed else ", all passed"))
    return not failed and total > 0


def main(argv):
    jobs, argv = option(argv, "-j")
    jobs = int(jobs or os.environ.get("FOYER_VM_JOBS", DEFAULT_JOBS))
    patterns = []
    while "-k" in argv:
        pattern, argv = option(argv, "-k")
        patterns.append(pattern)
    names = [a for a in argv if not a.startswith("-")]
    started = time.monotonic()
    if names or patterns or jobs <= 1:
        passed = run_serially(names, patterns)
    else:
        passed = run_in_parallel(jobs)
    print(f"machine tests: {time.monotonic() - started:.1f} s")
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
