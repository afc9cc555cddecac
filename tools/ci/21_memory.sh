#!/usr/bin/env bash
# Peak memory of 1,000 headless games against 10, on the debug build: fails
# when the long run holds more than 2 MiB beyond the short one.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build --preset debug --target soak_keys skelvandrium >/dev/null
nice -n 10 tools/memory_growth.sh build/debug
