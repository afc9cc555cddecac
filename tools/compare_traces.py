#!/usr/bin/env python3
"""Plays the same random key scripts on two builds of the game and compares
their traces with the said field left out: a change that only adds to the
spoken description must leave every other field as it was.

    tools/compare_traces.py NEW_BINARY OLD_BINARY [--data-dir DIR] [--runs N] [--seed S]

Prints the number of runs, how many differ (with the time and the start of
the script of each) and how many said lines the new build made.
"""
import argparse
import json
import random
import subprocess
import sys

KEYS = ["Left", "Right", "4", "6", "Enter", "Enter", "Enter", "d", "d", "s", "p", "3", "h",
        "x", "q", "n", "y", "Q", "1", "2", "Space", "Enter", "Right"]


def trace(binary, data_dir, time, script):
    command = [binary, "--headless", "--time", time, "--keys", script, "--trace", "-"]
    if data_dir:
        command += ["--data-dir", data_dir]
    run = subprocess.run(command, capture_output=True, text=True, check=False)
    return run.returncode, [json.loads(line) for line in run.stdout.splitlines()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("new")
    parser.add_argument("old")
    parser.add_argument("--data-dir", default="")
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    differing = 0
    said = 0
    for _ in range(args.runs):
        script = "2 " + " ".join(rng.choice(KEYS) for _ in range(rng.randint(50, 600)))
        time = "%02d:%02d:%02d" % (rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59))
        new_code, new_records = trace(args.new, args.data_dir, time, script)
        old_code, old_records = trace(args.old, args.data_dir, time, script)
        for record in new_records:
            said += len(record.pop("said", []))
        for record in old_records:
            record.pop("said", None)
        if new_code != old_code or new_records != old_records:
            differing += 1
            print("differs:", time, script[:70])
    print(f"runs {args.runs} differing {differing} said-lines {said}")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
