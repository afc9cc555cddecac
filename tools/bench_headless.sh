#!/usr/bin/env bash
# Prints figures for the headless game: the whole process from start to the
# menu (median of many runs) and one run of a 200-key script.
# Usage: tools/bench_headless.sh [path/to/skelvandrium]
set -euo pipefail
game=${1:-build/release/skelvandrium}
runs=${RUNS:-41}

median_ms() {
  sort -n | awk '{a[NR]=$1} END {printf "%.2f", a[int((NR+1)/2)] / 1e6}'
}

time_runs() {
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo $((end - start))
  done
}

echo "start-up to the menu (headless, whole process, median of $runs): $(time_runs "$game" --headless | median_ms) ms"

# 200 keys: a game played with draws, moves and lays, then more of the same.
keys="2"
pattern=(d Right Enter Left Enter d Enter Right Right Enter)
while [ "$(wc -w <<<"$keys")" -lt 200 ]; do
  for k in "${pattern[@]}"; do keys+=" $k"; done
done
keys=$(tr ' ' '\n' <<<"$keys" | head -n 200 | tr '\n' ' ')
echo "200-key script, no outputs (median of $runs): $(time_runs "$game" --headless --time 12:00:00 --keys "$keys" | median_ms) ms"
echo "200-key script with a trace (median of $runs): $(time_runs "$game" --headless --time 12:00:00 --keys "$keys" --trace /dev/null | median_ms) ms"
