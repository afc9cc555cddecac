#!/bin/bash
# Silences inside the game's tunes under SDL's disk audio driver, this tree's
# window beside another tree's (default /work/base): tests/bench/bench_tunes.cpp
# built against each tree's headers and its release build's libraries.
# Prints figures; judges nothing.
#
#   tools/bench_tune_gaps.sh [OTHER_TREE [RUNS]]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OTHER=${1:-/work/base}
RUNS=${2:-3}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
for tree in "$OTHER" "$ROOT"; do
    lib=$tree/build/release
    [ -f "$lib/host/sdl/libskel_host_sdl.a" ] || { echo "no release build in $tree" >&2; exit 2; }
    name=$(basename "$tree")
    # shellcheck disable=SC2046
    c++ -std=c++20 -O2 -I"$tree" $(pkg-config --cflags sdl2) "$ROOT/tests/bench/bench_tunes.cpp" -o "$WORK/$name" \
        "$lib/host/sdl/libskel_host_sdl.a" "$lib/host/libskel_host.a" "$lib/pc/libskel_pc.a" \
        $(pkg-config --libs sdl2 x11 libpng) $(pkg-config --libs inih 2>/dev/null) -lpthread
    for run in $(seq "$RUNS"); do
        echo "$tree run $run: $("$WORK/$name" "$WORK/sound.raw")"
    done
done
