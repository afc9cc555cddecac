#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang with ASan and UBSan)
# and runs each for a bounded time, starting from its corpus in
# tests/fuzz/corpus/. New inputs go to a work folder, never into the repo; a
# crash, leak, hang or out-of-memory stops with a non-zero exit and leaves the
# input in the work folder for a regression case.
#
#   tools/fuzz.sh [seconds-each]        (default 30)
#   FUZZ_WORK=dir   keep the work corpora and logs there (default: a temp folder)
#   JOBS=n          build jobs (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
jobs=${JOBS:-2}
work=${FUZZ_WORK:-}
if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs" --target glyph_data_fuzz parsers_fuzz replay_fuzz

status=0
for target in glyph_data parsers replay; do
  mkdir -p "$work/$target"
  log="$work/$target.log"
  echo "== fuzzing $target for $seconds s"
  if ! build/fuzz/tests/fuzz/${target}_fuzz -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
      -artifact_prefix="$work/$target-" "$work/$target" "tests/fuzz/corpus/$target" \
      >"$log" 2>&1; then
    echo "$target: the fuzzer stopped on a finding; its log:" >&2
    tail -n 60 "$log" >&2
    status=1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE' "$log" || true
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" || true
  echo "$target: work corpus $(find "$work/$target" -type f | wc -l) inputs"
done
exit "$status"
