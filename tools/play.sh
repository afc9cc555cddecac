#!/usr/bin/env bash
# Builds the game alone (release, no tests) and starts it; extra arguments go
# to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh play
cmake --preset play >/dev/null
cmake --build --preset play -j"$(nproc)" --target skelvandrium
exec build/play/skelvandrium "$@"
