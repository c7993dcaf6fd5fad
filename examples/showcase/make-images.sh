#!/usr/bin/env bash
# Makes the showcase's image files with ImageMagick: data/images/ball.png, a 32 x 32 soft orange
# ball with alpha (the sprite drawn in several blend modes). Its output is committed; run this
# again only to change it.
set -euo pipefail
cd "$(dirname "$0")/data/images"
/usr/bin/convert -size 32x32 radial-gradient:'#ffb040'-'#ff804000' -strip PNG32:ball.png
