#!/usr/bin/env python3
"""Plays the same headless runs through two builds of the game and compares
everything each run leaves: the trace, the last screen as text and as a PNG,
standard output and error, the exit status.

    compare_runs.py OLD_BINARY NEW_BINARY [RANDOM_RUNS] [--ignore FIELD]...

The runs are the fixed scripts below and RANDOM_RUNS (default 500) random
scripts from fixed seeds. --ignore FIELD leaves a field of the trace's state
or of each record (said) out of the comparison (for a change that is meant to
show in it). Prints one
line for each run that differs and a summary; exits 1 if any differed.
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile

FIXED = [
    ("00:00:01", "2"),
    ("12:34:56", "1 x x x x x x x x"),
    ("00:00:01", "2 Enter d Right Enter h x s p 4 q n Enter Left d d d Enter q y"),
    ("23:59:58", "2 Enter d Left 2 Enter"),
    ("08:00:00", "3"),
    ("08:00:00", "2 q y"),
    ("07:07:07", "2 " + " ".join(["Enter", "d", "Right"] * 120)),
    ("19:19:19", "2 " + " ".join(["d", "Enter", "Left", "Enter", "Space"] * 90)),
]
# Keys a player types, weighted towards the ones that move a game on.
KEYS = ["Enter"] * 10 + ["d"] * 6 + ["Right"] * 5 + ["Left"] * 4 + ["Space"] * 3 + [
    "2", "2", "1", "4", "6", "s", "p", "3", "9", "h", "q", "y", "n", "N", "Y", "x", "Esc",
    "Up", "Down", "F1", "Enter+d", "Right+Enter",
]


def random_runs(count):
    runs = []
    for seed in range(count):
        rng = random.Random(seed)
        keys = ["2"] + [rng.choice(KEYS) for _ in range(rng.randint(5, 600))]
        time = f"{rng.randrange(24):02}:{rng.randrange(60):02}:{rng.randrange(60):02}"
        runs.append((time, " ".join(keys)))
    return runs


def play(binary, time, keys, folder, ignore):
    names = {k: os.path.join(folder, k) for k in ("trace", "text", "png")}
    for path in names.values():
        if os.path.exists(path):
            os.remove(path)
    done = subprocess.run(
        [binary, "--headless", "--time", time, "--keys", keys, "--trace", names["trace"],
         "--screen-text", names["text"], "--screenshot", names["png"]],
        capture_output=True, stdin=subprocess.DEVNULL, timeout=120)
    result = {"exit": done.returncode, "stdout": done.stdout, "stderr": done.stderr}
    for kind, path in names.items():
        result[kind] = open(path, "rb").read() if os.path.exists(path) else None
    if result["trace"] is not None and ignore:
        records = [json.loads(line) for line in result["trace"].splitlines()]
        for record in records:
            for field in ignore:
                record.get("state", {}).pop(field, None)
                # A record's own field too (the narration's "said").
                if field != "state":
                    record.pop(field, None)
        result["trace"] = records
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("random_runs", nargs="?", type=int, default=500)
    parser.add_argument("--ignore", action="append", default=[])
    args = parser.parse_args()
    runs = FIXED + random_runs(args.random_runs)
    differed = 0
    with tempfile.TemporaryDirectory() as old_dir, tempfile.TemporaryDirectory() as new_dir:
        for number, (time, keys) in enumerate(runs, 1):
            old = play(args.old, time, keys, old_dir, args.ignore)
            new = play(args.new, time, keys, new_dir, args.ignore)
            kinds = [k for k in old if old[k] != new[k]]
            if kinds:
                differed += 1
                print(f"run {number} (--time {time}, {len(keys.split())} keys) differs in: "
                      + ", ".join(kinds))
    print(f"{len(runs)} runs, {differed} differ"
          + (f" (ignoring {', '.join(args.ignore)})" if args.ignore else ""))
    return 1 if differed else 0


if __name__ == "__main__":
    sys.exit(main())
