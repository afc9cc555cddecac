#!/usr/bin/env bash
# The web version: built with emscripten into a folder of static files, then
# tested in the system's Chromium against the debug build's native game: the
# game in the page (web_test.mjs), whole random games against the native
# trace, the page itself, its keyboard path, layout, touch keys, sharp pixels
# and accessibility rules (page_test.mjs), the settings panel (settings_test.mjs),
# the history of games, watching again and shared links (history_test.mjs),
# and the page as an app
# (installable, offline, compressed).
set -euo pipefail
cd "$(dirname "$0")/../.."
site=build/web-site
tools/build_web.sh "$site"
cd tests/web
# playwright-core drives the installed Chromium; it never downloads one.
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
status=0
node web_test.mjs "../../$site" ../../build/debug/skelvandrium ../../build/web-test || status=1
node page_test.mjs "../../$site" ../../build/debug/skelvandrium ../../build/page-test || status=1
node settings_test.mjs "../../$site" ../../build/debug/skelvandrium ../../build/settings-test || status=1
node history_test.mjs "../../$site" ../../build/debug/skelvandrium ../../build/history-test || status=1
node app_test.mjs "../../$site" ../../build/debug/skelvandrium ../../build/app-test || status=1
node random_games_test.mjs "../../$site" ../../build/debug/skelvandrium || status=1
exit "$status"
