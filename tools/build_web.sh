#!/usr/bin/env bash
# Builds the web version with Debian's emscripten and writes its static files
# (the page, its manifest, icons and service worker, the JS, the WASM and the
# data file, each with its .gz and .br copies) into OUTDIR.
# Usage: tools/build_web.sh OUTDIR
set -euo pipefail
if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: tools/build_web.sh OUTDIR" >&2
  exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
if ! command -v emcc >/dev/null; then
  echo "tools/build_web.sh: emcc not found (apt-get install emscripten)" >&2
  exit 1
fi
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cmake --preset web -DSKEL_WEB_ASYNCIFY_REPORT=ON >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake --build --preset web -j"${JOBS:-2}" --target site >"$log" 2>&1; then
  grep -v '^\[asyncify\]' "$log" >&2
  exit 1
fi
grep -v '^\[asyncify\]' "$log"

# The functions that reach a wait through a pointer must be the ones the link
# names (app/web_waits_through_pointers.txt): a name that matches nothing,
# or a caller of mayWait() left out, would leave a wait that cannot unwind.
waits=app/web_waits_through_pointers.txt
if grep -q 'non-existing function name' "$log"; then
  echo "tools/build_web.sh: $waits names a function the page does not have:" >&2
  grep 'non-existing function name' "$log" >&2
  exit 1
fi
missing=0
while IFS= read -r name; do
  if ! grep -qxF -- "$name" "$waits"; then
    echo "tools/build_web.sh: $name calls mayWait() but is not in $waits" >&2
    missing=1
  fi
done < <(sed -n 's/^\[asyncify\] \(.*\) can change the state due to skel_may_wait$/\1/p' "$log" |
           sed 's/\\28/(/g; s/\\29/)/g; s/\\20/ /g; s/\\2c/,/g; s/\\26/\&/g')
[ "$missing" = 0 ] || exit 1

site=build/web/site
cp -r "$site"/. "$out"/
echo "web version written to $out"
