#!/bin/bash
# The memory a long key script holds for its bursts' places, this tree beside
# another (default /work/base): tests/bench/bench_key_script.cpp compiled
# against each tree's pc/key_script.cpp. Prints figures; judges nothing.
#
#   tools/bench_key_script.sh [OTHER_TREE [BURSTS]]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OTHER=${1:-/work/base}
BURSTS=${2:-1170000}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
for tree in "$OTHER" "$ROOT"; do
    name=$(basename "$tree")
    c++ -std=c++20 -O2 -I"$tree" "$ROOT/tests/bench/bench_key_script.cpp" "$tree/pc/key_script.cpp" \
        -o "$WORK/$name"
    echo "$tree: $("$WORK/$name" "$BURSTS")"
done
