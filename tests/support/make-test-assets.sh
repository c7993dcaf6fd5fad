#!/usr/bin/env bash
# Makes the third-party test inputs of ../shared/assets-src into OUTDIR, unless a complete set
# (its MANIFEST.tsv is written last) is already there.
set -euo pipefail
out=$1
[ -f "$out/MANIFEST.tsv" ] && exit 0
script="$(cd "$(dirname "$0")/../.." && pwd)/../shared/assets-src/make-assets.sh"
if [ ! -f "$script" ]; then
  echo "make-test-assets: $script is missing: the shared test inputs sit beside the repository" >&2
  exit 1
fi
bash "$script" "$out"
