#!/usr/bin/python3
"""Turns the benchmark's JSON report into one flat object of numbers:
the time of each download size and the growth from 1 MiB to 16 MiB, the
pixels an idle turn sends to the screen and the share of the screen a
pointer move sends."""
import json
import sys


def main(raw_path, out_path):
    with open(raw_path) as f:
        report = json.load(f)
    times = {}
    runs = {}
    for run in report["benchmarks"]:
        if run.get("run_type", "iteration") != "iteration" or run.get("error_occurred"):
            continue
        runs[run["name"]] = run
        if run["name"].startswith("Download/"):
            size = run["name"].split("/")[-1]
            times[size] = run["real_time"]
    if "1" not in times or "16" not in times:
        sys.exit("bench: the download measurements are missing")
    summary = {
        "download_1mib_ms": times["1"],
        "download_16mib_ms": times["16"],
        "download_growth": times["16"] / times["1"],
    }
    if "IdleTurn" not in runs or "PointerMove" not in runs:
        sys.exit("bench: the screen measurements are missing")
    summary["idle_pixels"] = runs["IdleTurn"]["pixels_per_turn"]
    summary["idle_turn_us"] = runs["IdleTurn"]["real_time"]
    summary["pointer_move_screen_percent"] = runs["PointerMove"]["screen_percent"]
    with open(out_path, "w") as f:
        json.dump(summary, f, indent=1)
        f.write("\n")
    print(json.dumps(summary))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
