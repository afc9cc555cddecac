#!/usr/bin/env bash
# Builds the game and runs every test, first in a debug build, then under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the checks that need
# more than CTest (each script in tools/ci/, in name order).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh test
# JOBS=n limits the parallel jobs of the builds, the tests and the checks.
export JOBS=${JOBS:-$(nproc)}
jobs=$JOBS
for preset in debug asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j"$jobs"
done
shopt -s nullglob
for check in tools/ci/*.sh; do
  echo "== $check"
  bash "$check"
done
