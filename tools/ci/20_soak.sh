#!/usr/bin/env bash
# A short random-key soak on the sanitizer build: whole games from random key
# scripts with the state's invariants checked at every wait, and a few of its
# runs replayed through the binary to show that a printed replay is faithful.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build --preset asan --target soak_keys skelvandrium >/dev/null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
nice -n 10 build/asan/tests/soak/soak_keys --games "${SOAK_GAMES:-500}" --seed "${SOAK_SEED:-1}" \
  --verify 3 --watchdog 300
