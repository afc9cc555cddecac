#!/usr/bin/env bash
# Builds the web version with Debian's emscripten and writes its static files
# (index.html, page.js, the JS, the WASM and the data file) into OUTDIR.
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
cmake --preset web >/dev/null
cmake --build --preset web -j"${JOBS:-2}" --target skelvandrium
site=build/web/site
for f in index.html page.js skelvandrium.js skelvandrium.wasm skelvandrium.data; do
  cp "$site/$f" "$out/$f"
done
echo "web version written to $out"
