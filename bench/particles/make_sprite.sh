#!/usr/bin/env bash
# Makes the particle benchmark's sprite, an 8 x 8 RGBA soft dot, with ImageMagick into the given
# file (default data/dot.png beside this script); both engines draw this same file.
set -euo pipefail
out=${1:-$(dirname "$0")/data/dot.png}
/usr/bin/convert -size 8x8 radial-gradient:white-none "PNG32:$out"
