#!/usr/bin/env bash
# Peak memory of a long headless run (1,000 games) beside a short one (10
# games), both through the game binary with a key script that the soak writes
# (random keys, invariants checked while it writes them). The machine holds
# the whole parsed script (about 140 bytes a burst), so both runs are given
# scripts of the same bursts: the short run's script is the long one's with
# every 1, 2 and 3 after its tenth game turned into an x, which the menu
# ignores. The two runs then differ only in the games played. Prints the peak
# resident size of each run and, with --heap, the peak heap that valgrind's
# massif sees. Fails only when the long run's peak exceeds the short one's by
# more than the allowance (RSS: 2 MiB; heap: 64 KiB), which a leak of a few
# hundred bytes a game would pass.
#
#   tools/memory_growth.sh [--heap] [BUILD_DIR]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."

heap=0
if [ "${1:-}" = "--heap" ]; then
  heap=1
  shift
fi
build=${1:-build/release}
game=$build/skelvandrium
soak=$build/tests/soak/soak_keys
for tool in "$game" "$soak"; do
  [ -x "$tool" ] || { echo "memory_growth: $tool is not built" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "memory_growth: /usr/bin/time is missing (Debian package time)" >&2; exit 2; }
if [ $heap = 1 ] && ! command -v valgrind >/dev/null; then
  echo "memory_growth: --heap needs valgrind" >&2
  exit 2
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

declare -A rss peak start
for games in 1000 10; do
  start[$games]=$("$soak" --games "$games" --seed 11 --emit-script "$dir/keys-$games.txt" \
    2>"$dir/soak-$games.txt") || { cat "$dir/soak-$games.txt" >&2; exit 1; }
done
bursts=$(wc -w <"$dir/keys-1000.txt")
short=$(wc -w <"$dir/keys-10.txt")
# The 10-game script is the first part of the 1000-game one (the same seed).
awk -v n="$short" 'BEGIN { RS = "[ \n]+"; ORS = " " }
  NR > n {
    k = split($0, keys, "+")
    $0 = ""
    for (j = 1; j <= k; j++) $0 = $0 (j > 1 ? "+" : "") (keys[j] ~ /^[123]$/ ? "x" : keys[j])
  }
  { print }
  END { printf "\n" }' "$dir/keys-1000.txt" >"$dir/keys-10-padded.txt"
if [ "$(cut -d' ' -f1-"$short" "$dir/keys-1000.txt")" != "$(cat "$dir/keys-10.txt")" ]; then
  echo "memory_growth: the 10-game script is not the start of the 1000-game one" >&2
  exit 1
fi
echo "scripts of $bursts bursts each: 1000 games; 10 games, then $((bursts - short)) at the menu"

for games in 10 1000; do
  keys=$dir/keys-$games.txt
  [ "$games" = 10 ] && keys=$dir/keys-10-padded.txt
  run=("$game" --headless --time "${start[$games]}" --keys-file "$keys")
  /usr/bin/time -f %M -o "$dir/rss-$games" "${run[@]}" </dev/null >/dev/null
  rss[$games]=$(tail -1 "$dir/rss-$games")
  line="$games games: peak RSS ${rss[$games]} KiB"
  if [ $heap = 1 ]; then
    valgrind -q --tool=massif --massif-out-file="$dir/massif-$games" "${run[@]}" \
      </dev/null >/dev/null
    peak[$games]=$(sed -n 's/^mem_heap_B=//p' "$dir/massif-$games" | sort -n | tail -1)
    line="$line, peak heap ${peak[$games]} B"
  fi
  echo "$line"
done

status=0
growth=$((rss[1000] - rss[10]))
echo "RSS growth from 10 to 1000 games: $growth KiB"
[ $growth -le 2048 ] || { echo "memory_growth: the long run holds $growth KiB more" >&2; status=1; }
if [ $heap = 1 ]; then
  growth=$((peak[1000] - peak[10]))
  echo "heap growth from 10 to 1000 games: $growth B"
  [ $growth -le 65536 ] || { echo "memory_growth: the long run's heap peaks $growth B higher" >&2; status=1; }
fi
exit $status
