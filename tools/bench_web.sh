#!/usr/bin/env bash
# Prints figures for the web version: sizes (raw, gzip, brotli), the first
# frame against the native window's in the same run (under Xvfb), and games
# per second in the page against the native game.
# Usage: tools/bench_web.sh [NATIVE_BINARY [SITE_DIR [LOADS]]]
#   NATIVE_BINARY  build/release/skelvandrium unless given (a release build:
#                  cmake --preset release && cmake --build --preset release -j4)
#   SITE_DIR       a web folder built before (say, of an older commit) to
#                  measure instead of building this tree's into build/web-site
#   LOADS          page loads and native starts for the first frame (15; 0
#                  measures the games per second alone)
set -euo pipefail
cd "$(dirname "$0")/.."
native=$(realpath -m "${1:-build/release/skelvandrium}")
if [ ! -x "$native" ]; then
  echo "tools/bench_web.sh: no native game at $native" >&2
  exit 2
fi
if [ -n "${2:-}" ]; then
  site=$(realpath -m "$2")
  [ -f "$site/index.html" ] || { echo "tools/bench_web.sh: no site at $site" >&2; exit 2; }
else
  site=$(realpath -m build/web-site)
  tools/build_web.sh "$site" >/dev/null
fi
cd tests/web
[ -d node_modules ] || PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
node bench_web.mjs "$site" "$native" "${3:-15}"
