#!/usr/bin/env python3
"""Drawing long documents: ribbonet-paper's three outputs for 10 and for 1000 sheets (time per
sheet, peak memory, bytes a sheet), beside CUPS's text filter (cupsfilter) and enscript through
ps2pdf on the same sheets, each left out when it is not installed. Writes one JSON file.

    paper_bench.py --paper BUILD/ribbonet-paper --runner BUILD/bench/measured_run
                   --out FILE.json [--rounds N]
"""
import argparse
import json
import os
import random
import shutil
import statistics
import subprocess
import tempfile


def typed_sheets(count):
    """Sheets as the typewriter prints them: 66 lines of prose from the left margin, CR LF."""
    rng = random.Random(21)
    words = ("the quick brown fox jumps over a lazy dog while our form letter goes up to date "
             "with every line typed at ten characters to the inch").split()
    lines = []
    for _ in range(count * 66):
        line = ""
        while True:
            word = rng.choice(words)
            if len(line) + len(word) + 1 > 60:
                break
            line += (" " if line else "") + word
        lines.append(" " * 9 + line + "\r\n")
    return "".join(lines).encode()


RUNNER = None


def run(command, out_path=None):
    """Seconds and peak resident KiB of the largest process of the command; None on failure."""
    done = subprocess.run([RUNNER, out_path or "-"] + command, capture_output=True, text=True)
    if done.returncode != 0:
        return None
    seconds, peak = done.stdout.split()
    return float(seconds), int(peak)


def measure(command, rounds, out_path):
    runs = [run(command, out_path) for _ in range(rounds)]
    if any(r is None for r in runs):
        return None
    return {"seconds": statistics.median(r[0] for r in runs),
            "peak_kib": max(r[1] for r in runs)}


def size_of(path):
    if os.path.isdir(path):
        return sum(os.path.getsize(os.path.join(path, f)) for f in os.listdir(path))
    return os.path.getsize(path) if os.path.exists(path) else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--paper", required=True)
    parser.add_argument("--runner", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    global RUNNER
    RUNNER = args.runner
    work = tempfile.mkdtemp(prefix="ribbonet-paper-bench.")
    results = {"sheets": {}, "others": {}}
    try:
        for count in (10, 1000):
            stream = os.path.join(work, f"sheets-{count}.prn")
            with open(stream, "wb") as f:
                f.write(typed_sheets(count))
            mine = {}
            for mode in ("pdf", "text", "svg"):
                target = os.path.join(work, f"out-{count}.{mode}")
                if mode == "pdf":
                    command = [args.paper, "--pdf", target, "--paper", "letter", stream]
                    out = None
                elif mode == "svg":
                    command = [args.paper, "--svg", target, stream]
                    out = None
                else:
                    command = [args.paper, stream]
                    out = target
                figures = measure(command, args.rounds, out)
                if figures:
                    figures["bytes_per_sheet"] = size_of(target) / count
                    figures["ms_per_sheet"] = figures["seconds"] * 1000 / count
                mine[mode] = figures
                if os.path.isdir(target):
                    shutil.rmtree(target)
            results["sheets"][str(count)] = mine

        # The others on the same 1000 sheets, as PDF.
        stream = os.path.join(work, "sheets-1000.prn")
        target = os.path.join(work, "others.pdf")
        if shutil.which("cupsfilter"):
            figures = measure(["cupsfilter", "-m", "application/pdf", stream], args.rounds, target)
            if figures:
                figures["bytes_per_sheet"] = size_of(target) / 1000
                figures["ms_per_sheet"] = figures["seconds"]
            results["others"]["cupsfilter"] = figures
        if shutil.which("enscript") and shutil.which("ps2pdf"):
            script = (f"enscript -q -B -M Letter -f Courier12 -p - '{stream}' | "
                      f"ps2pdf - '{target}'")
            figures = measure(["sh", "-c", script], args.rounds, None)
            if figures:
                figures["bytes_per_sheet"] = size_of(target) / 1000
                figures["ms_per_sheet"] = figures["seconds"]
            results["others"]["enscript"] = figures
    finally:
        shutil.rmtree(work, ignore_errors=True)
    with open(args.out, "w") as f:
        json.dump(results, f, indent=1)


if __name__ == "__main__":
    main()
