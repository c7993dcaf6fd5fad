#!/usr/bin/env bash
# Makes the bunnymark's sprite data/bunny.png, a 26 x 37 RGBA bunny, with ImageMagick: the same
# drawing as the LÖVE version's sprite (bench/bunnymark/love). Its output is committed; run this
# again only to change it.
set -euo pipefail
cd "$(dirname "$0")/data"
/usr/bin/convert -size 26x37 xc:none \
  -fill '#f4f4f4' -stroke '#505050' -strokewidth 1 \
  -draw 'ellipse 8,9 3,8 0,360' -draw 'ellipse 18,9 3,8 0,360' \
  -draw 'ellipse 13,26 10,10 0,360' \
  -stroke none -fill '#f0a0b0' -draw 'ellipse 8,9 1,5 0,360' -draw 'ellipse 18,9 1,5 0,360' \
  -fill '#202020' -draw 'circle 9,23 10,23' -draw 'circle 17,23 18,23' \
  -fill '#e07080' -draw 'circle 13,28 14,28' \
  -strip PNG32:bunny.png
