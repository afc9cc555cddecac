#!/usr/bin/env bash
# Prints figures for the web version: sizes, load time to the menu, games per
# second in the page against the native game.
# Usage: tools/bench_web.sh [native-binary]   (builds the web version first)
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build/release/skelvandrium}
site=build/web-site
tools/build_web.sh "$site" >/dev/null
cd tests/web
[ -d node_modules ] || PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
node bench_web.mjs "../../$site" "../../$native"
