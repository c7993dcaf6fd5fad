#!/usr/bin/env bash
# Makes the showcase's image files with ImageMagick: data/images/ball.png, a 32 x 32 soft orange
# ball with alpha (the sprite drawn in several blend modes). Its output is committed; run this
# again only to change it.
set -euo pipefail
cd "$(dirname "$0")/data/images"
/usr/bin/convert -size 32x32 radial-gradient:'#ffb040'-'#ff804000' -strip PNG32:ball.png
# data/gfx/particles/spark.png, a 16 x 16 white soft dot that particles tint, and
# data/gfx/particles/ring.png, a 24 x 24 ring whose pixels give a shape-mask emitter its points.
cd ../gfx/particles
/usr/bin/convert -size 16x16 radial-gradient:white-'#ffffff00' -strip PNG32:spark.png
/usr/bin/convert -size 24x24 xc:black -fill none -stroke white -strokewidth 2 -draw 'circle 11.5,11.5 11.5,2' \
  -strip PNG32:ring.png
