#!/usr/bin/env bash
# The libFuzzer targets over the data-file loader with the drawing that
# follows, and over the key-script and option parsers, and the replay of kept records: 60 s each.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/fuzz.sh "${FUZZ_SECONDS:-60}"
