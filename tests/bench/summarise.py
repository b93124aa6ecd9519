#!/usr/bin/python3
"""Turns the benchmark's JSON report into one flat object of numbers, adds
the sizes of the built images, and holds every key against its limit.

  summarise.py <benchmark report> <summary out> [<image folder>]

Writes the summary, the limits beside it (bench_limits.json in the same
folder) and a table of both; exits non-zero when a key is over its limit
or missing. Times are in the report's units; a "copies" key is a time
divided by the time of one copy of a whole 1024 x 768 frame measured in
the same run."""
import json
import lzma
import os
import sys

KIB = 1024

# key -> the most it may be
LIMITS = {
    "repaint_copies": 20,
    "focus_move_copies": 4,
    "focus_move_screen_percent": 20,
    "pointer_move_screen_percent": 1,
    "idle_pixels": 0,
    "entry_growth": 15,
    "download_growth": 20,
    "peak_pool_mib": 96,
    "pool_growth_kib": 64,
    "stack_peak_kib": 128,
    "foyer_efi_kib": 3 * KIB,
    "board_fv_xz_kib": 4 * KIB,
}


# The measurements of the setup itself, whose counters are keys.
SETUP_RUNS = ("AdvancedPage", "SetupEntry", "PageTour")
# What the benchmark library writes into every run besides its counters.
LIBRARY_FIELDS = {"family_index", "per_family_instance_index", "repetitions", "repetition_index", "threads",
                  "iterations", "real_time", "cpu_time", "bytes_per_second", "items_per_second"}


def iterations(report):
    runs = {}
    for run in report["benchmarks"]:
        if run.get("run_type", "iteration") != "iteration":
            continue
        if run.get("error_occurred"):
            print(f"bench: {run['name']}: {run.get('error_message', 'failed')}", file=sys.stderr)
            continue
        runs[run["name"]] = run
    return runs


def nanoseconds(run):
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[run.get("time_unit", "ns")]
    return run["real_time"] * scale


def counters(run):
    """A run's own numbers: everything that is not the library's."""
    own = {}
    for key, value in run.items():
        if key in LIBRARY_FIELDS or not isinstance(value, (int, float)) or isinstance(value, bool):
            continue
        own[key] = value
    return own


def measurements(runs):
    summary = {}
    if "Download/1" in runs and "Download/16" in runs:
        summary["download_1mib_ms"] = nanoseconds(runs["Download/1"]) / 1e6
        summary["download_16mib_ms"] = nanoseconds(runs["Download/16"]) / 1e6
        summary["download_growth"] = nanoseconds(runs["Download/16"]) / nanoseconds(runs["Download/1"])
    if "PointerMove" in runs:
        summary["pointer_move_screen_percent"] = runs["PointerMove"]["screen_percent"]
    # The setup's own measurements name their counters as the keys.
    for name, run in runs.items():
        if name.split("/")[0] in SETUP_RUNS:
            summary.update(counters(run))
    idle = [v for v in (runs.get("IdleTurn", {}).get("pixels_per_turn"), summary.get("advanced_idle_pixels"))
            if v is not None]
    if idle:
        summary["idle_pixels"] = max(idle)
    if "FrameCopy" in runs:
        copy_us = nanoseconds(runs["FrameCopy"]) / 1e3
        summary["frame_copy_us"] = copy_us
        for key, time in (("repaint_copies", "repaint_us"), ("focus_move_copies", "focus_move_us")):
            if time in summary and key not in summary:
                summary[key] = summary[time] / copy_us
    return summary


def image_sizes(folder):
    sizes = {}
    efi = os.path.join(folder, "foyer.efi")
    if os.path.isfile(efi):
        sizes["foyer_efi_kib"] = os.path.getsize(efi) / KIB
    fv = os.path.join(folder, "board.fv")
    if os.path.isfile(fv):
        with open(fv, "rb") as f:
            volume = f.read()
        sizes["board_fv_kib"] = len(volume) / KIB
        sizes["board_fv_xz_kib"] = len(lzma.compress(volume, format=lzma.FORMAT_XZ, preset=6)) / KIB
    return sizes


def main(raw_path, out_path, image_folder):
    with open(raw_path) as f:
        report = json.load(f)
    summary = measurements(iterations(report))
    summary.update(image_sizes(image_folder))
    with open(out_path, "w") as f:
        json.dump(summary, f, indent=1, sort_keys=True)
        f.write("\n")
    with open(os.path.join(os.path.dirname(out_path) or ".", "bench_limits.json"), "w") as f:
        json.dump(LIMITS, f, indent=1)
        f.write("\n")

    failures = 0
    print(f"{'key':32} {'measured':>12} {'at most':>10}")
    for key in sorted(set(summary) | set(LIMITS)):
        limit = LIMITS.get(key)
        value = summary.get(key)
        if value is None:
            verdict = "MISSING"
            failures += 1
        elif limit is not None and value > limit:
            verdict = "OVER"
            failures += 1
        else:
            verdict = ""
        shown = "-" if value is None else f"{value:.3f}"
        bound = "" if limit is None else str(limit)
        print(f"{key:32} {shown:>12} {bound:>10} {verdict}")
    if failures:
        sys.exit(f"bench: {failures} key(s) over their limit or missing")


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3] if len(sys.argv) == 4 else "out")
