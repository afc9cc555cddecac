#!/usr/bin/env bash
# Prints the CPU time (user + system) of the headless game binary on long key
# scripts, side by side with an older commit's binary: runs of the two
# alternate, so that both see the same load, and each figure is the median
# and the range of its runs. Not a test: it measures, it does not judge.
#
#   tools/bench_headless.sh COMMIT [runs] [keys]   (runs 11, keys 50000)
#
# Both binaries are built the same way (Release, without SDL) in a temporary
# folder, the older commit from a temporary worktree outside this tree.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: tools/bench_headless.sh COMMIT [runs] [keys]" >&2
  exit 2
fi
commit=$1
runs=${2:-11}
keys=${3:-50000}
jobs=${JOBS:-4}
work=$(mktemp -d)
trap 'git worktree remove --force "$work/src" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

git worktree add --detach "$work/src" "$commit" >/dev/null 2>&1
cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DSKEL_WITH_SDL=OFF >/dev/null
cmake --build "$work/build" -j"$jobs" --target skelvandrium >/dev/null
cmake -S . -B "$work/this" -DCMAKE_BUILD_TYPE=Release -DSKEL_WITH_SDL=OFF >/dev/null
cmake --build "$work/this" -j"$jobs" --target skelvandrium >/dev/null
old=$work/build/skelvandrium
new=$work/this/skelvandrium

# A script of the given keys over and over, cut at the number of keys.
script() {
  local name=$1
  shift
  local pattern=("$@")
  local file=$work/$name.keys
  local count=0
  : >"$file"
  while [ "$count" -lt "$keys" ]; do
    for key in "${pattern[@]}"; do
      [ "$count" -lt "$keys" ] || break
      printf '%s ' "$key" >>"$file"
      count=$((count + 1))
    done
  done
  echo "$file"
}

# CPU seconds (user + system, to the millisecond) of one headless run of the
# binary on the script file.
cpu() {
  local TIMEFORMAT='%3U %3S'
  local out
  out=$({ time "$1" --headless --time 12:00:00 --keys-file "$2" >/dev/null 2>&1; } 2>&1)
  awk '{printf "%.3f\n", $1 + $2}' <<<"$out"
}

summary() {
  sort -n | awk '{a[NR] = $1} END {
    m = NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
    printf "%.3f s (%.3f..%.3f)", m, a[1], a[NR]
  }'
}

echo "headless CPU (user + system), $keys keys, median (range) of $runs alternated runs:"
for name in "2 d" "2 d Right Enter"; do
  # shellcheck disable=SC2086
  file=$(script "${name// /-}" $name)
  : >"$work/old.times"
  : >"$work/new.times"
  for _ in $(seq "$runs"); do
    cpu "$old" "$file" >>"$work/old.times"
    cpu "$new" "$file" >>"$work/new.times"
  done
  o=$(summary <"$work/old.times")
  n=$(summary <"$work/new.times")
  ratio=$(paste "$work/new.times" "$work/old.times" |
    awk '{print ($2 > 0 ? $1 / $2 : 0)}' | sort -n |
    awk '{a[NR] = $1} END {printf "x%.2f", NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}')
  printf '  "%s"...: %s %s   this tree %s   median of the pairs'"'"' ratios %s\n' \
    "$name" "$commit" "$o" "$n" "$ratio"
done
