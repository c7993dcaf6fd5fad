#!/usr/bin/env bash
# Makes the showcase's fonts from Debian's font packages (tools/install-deps.sh installs them):
# data/fonts/sans.ttf (DejaVu Sans), the bitmap font data/fonts/title24 (DejaVu Sans Bold at 24,
# by tools/make-bitmap-font) and data/fonts/cjk.ttf (the characters of the Japanese line, cut
# from WenQuanYi Micro Hei by fontTools' pyftsubset). Their output is committed; run this again
# only to change them. BUILD names a build directory holding make-bitmap-font (default build/dev).
# Licences: docs/licences/dejavu-fonts.txt and docs/licences/wqy-microhei.txt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD:-$here/../../build/dev}
fonts=$here/data/fonts
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$fonts/sans.ttf"
"$build/tools/make-bitmap-font/make-bitmap-font" /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf 24 \
  "$fonts/title24"
pyftsubset /usr/share/fonts/truetype/wqy/wqy-microhei.ttc --font-number=0 \
  --text="吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。「」、" \
  --output-file="$fonts/cjk.ttf"
