#!/usr/bin/env bash
# The checks of the code itself: the ci preset's build with every warning an
# error, a label on every test, shellcheck over the shell scripts, and
# clang-tidy (.clang-tidy) over the sources with the ci build's compile
# commands. Installs what it uses when it is missing.
#
#   JOBS=n   parallel compiles and clang-tidy runs (default: the processors)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
jobs=${JOBS:-$(nproc)}
bash tools/install_deps.sh test

echo "-- the ci build (warnings are errors)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$jobs"

echo "-- every test has a label"
unlabelled=$(ctest --preset ci -N -LE '^(unit|e2e|slow)$' | sed -n 's/^ *Test *#[0-9]*: //p')
if [ -n "$unlabelled" ]; then
  echo "FAIL: tests without a unit, e2e or slow label:" >&2
  echo "$unlabelled" >&2
  exit 1
fi

echo "-- shellcheck"
mapfile -t scripts < <({
  git ls-files '*.sh'
  git grep -lE '^#!.*[/ ](ba)?sh$' -- ':!tests/fuzz/corpus'
} | sort -u)
shellcheck "${scripts[@]}"
echo "${#scripts[@]} scripts clean"

echo "-- clang-tidy"
# Every source of the ci build but the ones the build itself generates; the
# log loses the colours clang-tidy is always given here.
log=build/ci/clang-tidy.log
if ! run-clang-tidy-14 -p build/ci -j "$jobs" -quiet "^$root/(?!build/)" 2>&1 |
  sed -r 's/\x1b\[[0-9;]*m//g' >"$log"; then
  grep -E -A6 '(warning|error):' "$log" >&2 || tail -n 40 "$log" >&2
  echo "FAIL: clang-tidy (the whole log: $log)" >&2
  exit 1
fi
echo "$(grep -c '^clang-tidy' "$log") sources clean"
