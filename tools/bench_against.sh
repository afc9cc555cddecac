#!/usr/bin/env bash
# Prints bench_games' in-process rate of this tree beside that of an older
# commit, measured alternately in one run so that both see the same load,
# with the medians and the median of the pairs' ratios. Not a test.
#
#   tools/bench_against.sh COMMIT [RUNS] [SECONDS-EACH]     (runs 9, 2 s each)
#   JOBS=n   build jobs (default 2)
#
# COMMIT is any name git knows (a hash, main, HEAD~3); it is built in a
# temporary worktree, this tree in build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ] || [ -z "$1" ]; then
  echo "usage: tools/bench_against.sh COMMIT [RUNS] [SECONDS-EACH]" >&2
  exit 2
fi
commit=$1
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

# The benchmark lived with the engine's tests before it had a folder of its own.
old_bench=$old/build/tests/bench/bench_games
[ -x "$old_bench" ] || old_bench=$old/build/tests/engine/bench_games
rate() { "$1" "$seconds" /bin/true | awk '/^in-process/ {print $8}'; }
for _ in $(seq "$runs"); do
  echo "$(rate "$old_bench") $(rate build/release/tests/bench/bench_games)"
done | awk -v commit="$commit" '
  function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  { n++; o[n] = $1; w[n] = $2; r[n] = $2 / $1; printf "%s %8.1f games/s   this tree %8.1f games/s   x%.2f\n", commit, $1, $2, $2 / $1 }
  END { printf "medians: %s %.1f, this tree %.1f (x%.2f); median of the pairs'"'"' ratios x%.2f\n", commit, median(o, n), median(w, n), median(w, n) / median(o, n), median(r, n) }'
