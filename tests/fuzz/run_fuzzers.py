#!/usr/bin/python3
"""Runs the fuzz entries of a fuzz build under libFuzzer, a few at a time.

Each entry's corpus starts from its seeds and the inputs that once broke
it, in a folder of its own under the work folder; whatever breaks an entry
is kept there too. A summary of each run (executions, coverage, time, and
what broke) is written as JSON. The exit status is 1 when any entry broke.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import time

# A slow input, a runaway allocation and a memory-hungry run all count as
# faults, as a crash does.
INPUT_TIMEOUT_SECONDS = 10
RSS_LIMIT_MB = 2048
MALLOC_LIMIT_MB = 512


def read_manifest(path):
    entries = []
    with open(path, encoding="utf-8") as manifest:
        for line in manifest:
            line = line.rstrip("\n")
            if not line:
                continue
            name, binary, seeds = line.split("\t")
            entries.append((name, binary, [seed for seed in seeds.split("|") if seed]))
    return entries


def last_match(pattern, text):
    found = re.findall(pattern, text)
    return int(found[-1]) if found else 0


def run_entry(name, binary, seeds, seconds, work):
    corpus = os.path.join(work, name, "corpus")
    artifacts = os.path.join(work, name, "faults") + os.sep
    os.makedirs(corpus, exist_ok=True)
    os.makedirs(artifacts, exist_ok=True)
    for seed in seeds:
        shutil.copy(seed, os.path.join(corpus, "seed-" + os.path.basename(seed)))
    command = [
        "nice", binary, corpus,
        f"-max_total_time={seconds}",
        f"-timeout={INPUT_TIMEOUT_SECONDS}",
        f"-rss_limit_mb={RSS_LIMIT_MB}",
        f"-malloc_limit_mb={MALLOC_LIMIT_MB}",
        f"-artifact_prefix={artifacts}",
        "-print_final_stats=1",
    ]
    environment = dict(os.environ, UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
    started = time.monotonic()
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            env=environment, check=False)
    elapsed = time.monotonic() - started
    log = result.stdout.decode("utf-8", "replace")
    with open(os.path.join(work, name, "log.txt"), "w", encoding="utf-8") as out:
        out.write(log)
    return {
        "entry": name,
        "ok": result.returncode == 0,
        "seconds": round(elapsed),
        "executions": last_match(r"stat::number_of_executed_units:\s+(\d+)", log),
        "coverage": last_match(r" cov: (\d+)", log),
        "features": last_match(r" ft: (\d+)", log),
        "corpus": last_match(r" corp: (\d+)", log),
        "peak_rss_mb": last_match(r"stat::peak_rss_mb:\s+(\d+)", log),
        "faults": sorted(os.listdir(artifacts)),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("manifest")
    parser.add_argument("--seconds", type=int, default=600)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--work", required=True)
    parser.add_argument("--summary", required=True)
    parser.add_argument("--only", nargs="*", help="entries to run (all when left out)")
    arguments = parser.parse_args()

    entries = read_manifest(arguments.manifest)
    if arguments.only:
        entries = [entry for entry in entries if entry[0] in arguments.only]
    with concurrent.futures.ThreadPoolExecutor(max_workers=arguments.jobs) as pool:
        runs = [pool.submit(run_entry, name, binary, seeds, arguments.seconds, arguments.work)
                for name, binary, seeds in entries]
        results = [run.result() for run in runs]

    os.makedirs(os.path.dirname(os.path.abspath(arguments.summary)), exist_ok=True)
    with open(arguments.summary, "w", encoding="utf-8") as out:
        json.dump(results, out, indent=1)
    for result in results:
        state = "ok" if result["ok"] else "FAULT " + " ".join(result["faults"])
        print(f"{result['entry']:20} {result['executions']:>10} runs  cov {result['coverage']:>6}  "
              f"{result['seconds']:>4} s  {state}")
    return 0 if all(result["ok"] for result in results) else 1


if __name__ == "__main__":
    sys.exit(main())
