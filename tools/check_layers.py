#!/usr/bin/env python3
"""Checks the include graph of the sources against the layers.

Each folder is a layer and may include only itself and the layers listed for
it; no file may reach itself through its includes. Prints every include that
breaks a rule and exits 1, or prints a summary and exits 0.

    check_layers.py [SOURCE_ROOT]
"""
import os
import re
import subprocess
import sys

# What each layer may include besides itself. The PC knows nothing of the
# host or the game; the host serves the PC; the game's layers stand on the
# PC; the comforts serve the game from beside it; the entry points wire
# everything together.
ALLOWED = {
    "pc": set(),
    "host": {"pc"},
    "state": set(),
    "display": {"state", "pc"},
    "engine": {"display", "state", "pc"},
    "screens": {"engine", "display", "state", "pc"},
    "comforts": {"screens", "engine", "display", "state", "pc", "host"},
    "app": {"comforts", "screens", "engine", "display", "state", "pc", "host"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    return path.split("/", 1)[0]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    os.chdir(root)
    files = subprocess.check_output(
        ["git", "ls-files", "--cached", "--others", "--exclude-standard", "*.cpp", "*.h"],
        text=True).split()
    files = [f for f in files if layer_of(f) in ALLOWED]
    known = set(files)
    graph = {}
    faults = []
    for path in files:
        with open(path, encoding="utf-8") as source:
            includes = INCLUDE.findall(source.read())
        graph[path] = [i for i in includes if i in known]
        for included in includes:
            if "/" not in included:
                faults.append(f"{path}: \"{included}\" does not name its folder")
                continue
            if included not in known:
                continue  # a generated header or one of the tests'
            here, there = layer_of(path), layer_of(included)
            if there != here and there not in ALLOWED[here]:
                faults.append(f"{path}: {here}/ may not include {included}")
    # A circle of includes among the files, found by a depth-first walk.
    state = {}

    def walk(path, trail):
        state[path] = "open"
        for included in graph[path]:
            if state.get(included) == "open":
                faults.append("circle: " + " -> ".join(trail[trail.index(included):] + [included]))
            elif included not in state:
                walk(included, trail + [included])
        state[path] = "done"

    for path in files:
        if path not in state:
            walk(path, [path])
    for fault in faults:
        print(fault)
    if faults:
        return 1
    edges = sum(len(v) for v in graph.values())
    print(f"{len(files)} files, {edges} includes: every one points down, no circle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
