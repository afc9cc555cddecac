#!/usr/bin/env bash
# Prints bench_games' in-process rate of this tree beside that of an older
# commit, measured alternately in one run so that both see the same load,
# with the medians and the median of the pairs' ratios. Not a test.
#
#   tools/bench_against.sh [commit] [runs] [seconds-each]   (27b9275, 9, 2)
set -euo pipefail
cd "$(dirname "$0")/.."
commit=${1:-27b9275}
runs=${2:-9}
seconds=${3:-2}
jobs=${JOBS:-2}
old=$(mktemp -d)
trap 'git worktree remove --force "$old/src" >/dev/null 2>&1 || true; rm -rf "$old"' EXIT

git worktree add --detach "$old/src" "$commit" >/dev/null
cmake -S "$old/src" -B "$old/build" -DCMAKE_BUILD_TYPE=Release -DSKEL_WITH_SDL=OFF >/dev/null
cmake --build "$old/build" -j"$jobs" --target bench_games skelvandrium glyph_data >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target bench_games skelvandrium glyph_data >/dev/null

rate() { "$1" "$seconds" /bin/true | awk '/^in-process/ {print $8}'; }
for _ in $(seq "$runs"); do
  echo "$(rate "$old/build/tests/engine/bench_games") $(rate build/release/tests/engine/bench_games)"
done | awk -v commit="$commit" '
  function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  { n++; o[n] = $1; w[n] = $2; r[n] = $2 / $1; printf "%s %8.1f games/s   this tree %8.1f games/s   x%.2f\n", commit, $1, $2, $2 / $1 }
  END { printf "medians: %s %.1f, this tree %.1f (x%.2f); median of the pairs'"'"' ratios x%.2f\n", commit, median(o, n), median(w, n), median(w, n) / median(o, n), median(r, n) }'
