#!/usr/bin/env bash
# The checks of the code itself: the debug build, whose warnings are errors
# (tools/test.sh has built it already, so this only checks it is up to date),
# a label on every test, clang-format (.clang-format) over the tracked
# sources, shellcheck over the shell scripts, and clang-tidy (.clang-tidy)
# over the sources with the debug build's compile commands. Installs what it
# uses when it is missing.
#
#   JOBS=n   parallel compiles and clang-tidy runs (default: the processors)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
jobs=${JOBS:-$(nproc)}
bash tools/install_deps.sh test

echo "-- the debug build (warnings are errors)"
cmake --preset debug >/dev/null
cmake --build --preset debug -j"$jobs"

echo "-- every test has a label"
unlabelled=$(ctest --preset debug -N -LE '^(unit|e2e|slow)$' | sed -n 's/^ *Test *#[0-9]*: //p')
if [ -n "$unlabelled" ]; then
  echo "FAIL: tests without a unit, e2e or slow label:" >&2
  echo "$unlabelled" >&2
  exit 1
fi

echo "-- clang-format"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${sources[@]}" 2>"$root/build/debug/clang-format.log"; then
  grep -E '(warning|error):' "$root/build/debug/clang-format.log" | cut -d: -f1 | sort -u |
    sed 's/^/  /' >&2
  echo "FAIL: clang-format: the files above differ from .clang-format's style;" \
    "clang-format -i them (the whole report: build/debug/clang-format.log)" >&2
  exit 1
fi
echo "${#sources[@]} sources formatted"

echo "-- shellcheck"
mapfile -t scripts < <({
  git ls-files '*.sh'
  git grep -lE '^#!.*[/ ](ba)?sh$' -- ':!tests/fuzz/corpus'
} | sort -u)
shellcheck "${scripts[@]}"
echo "${#scripts[@]} scripts clean"

echo "-- clang-tidy"
# Every source of the debug build but the ones the build itself generates;
# the log loses the colours clang-tidy is always given here.
log=build/debug/clang-tidy.log
if ! run-clang-tidy-14 -p build/debug -j "$jobs" -quiet "^$root/(?!build/)" 2>&1 |
  sed -r 's/\x1b\[[0-9;]*m//g' >"$log"; then
  grep -E -A6 '(warning|error):' "$log" >&2 || tail -n 40 "$log" >&2
  echo "FAIL: clang-tidy (the whole log: $log)" >&2
  exit 1
fi
echo "$(grep -c '^clang-tidy' "$log") sources clean"
