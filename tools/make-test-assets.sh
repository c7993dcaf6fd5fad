#!/usr/bin/env bash
# make-test-assets.sh OUTDIR: the third-party test inputs (sounds, images, fonts, videos, zips)
# made by the shared assets-src script beside the repository, once: a finished OUTDIR (one with
# its MANIFEST.tsv) is kept. BRIO_SHARED_DIR names the shared folder when it is elsewhere.
set -euo pipefail
out=$1
[ -f "$out/MANIFEST.tsv" ] && exit 0
repo=$(cd "$(dirname "$0")/.." && pwd)
for shared in "${BRIO_SHARED_DIR:-}" "$repo/../shared" "$repo/../../shared"; do
  [ -n "$shared" ] && [ -f "$shared/assets-src/make-assets.sh" ] && break
  shared=
done
[ -n "$shared" ] || { echo "make-test-assets: no shared/assets-src beside $repo" >&2; exit 1; }
# Made into a scratch place first, so that an interrupted run never looks finished.
rm -rf "$out.partial"
bash "$shared/assets-src/make-assets.sh" "$out.partial"
rm -rf "$out"
mv "$out.partial" "$out"
