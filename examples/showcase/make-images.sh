#!/usr/bin/env bash
# Makes the showcase's image files with ImageMagick. Their output is committed; run this again only
# to change them.
#   data/images/ball.png      a 32 x 32 soft orange ball with alpha (the tour's blend modes)
#   data/gfx/ui/sky.png       a 4 x 256 night-sky gradient, stretched over the screen
#   data/gfx/ui/button.png    a 48 x 48 rounded frame, cut into nine cells by the buttons' fluid boxes
#   data/gfx/ui/button_glow.png  the same frame's white glow, added over a button under the pointer
#   data/gfx/ui/star.png      an 8 x 8 soft white dot
#   data/gfx/game/orb.png     a 64 x 64 white orb with a soft rim, tinted by the game
#   data/gfx/game/ring.png    a 64 x 64 white ring, the shock wave of a popped orb
#   data/gfx/particles/spark.png  a 16 x 16 white soft dot that particles tint
#   data/gfx/particles/ring.png   a 24 x 24 ring whose pixels give a shape-mask emitter its points
set -euo pipefail
cd "$(dirname "$0")/data"
im=/usr/bin/convert
mkdir -p images gfx/ui gfx/game gfx/particles
"$im" -size 32x32 radial-gradient:'#ffb040'-'#ff804000' -strip PNG32:images/ball.png

"$im" \( -size 4x128 gradient:'#04061a'-'#16204c' \) \( -size 4x128 gradient:'#16204c'-'#3c1b4e' \) -append \
  -strip PNG24:gfx/ui/sky.png
"$im" -size 48x48 xc:none -fill '#1a2b5ce0' -stroke '#9cc4ff' -strokewidth 2 \
  -draw 'roundrectangle 1,1 46,46 14,14' -strip PNG32:gfx/ui/button.png
"$im" -size 48x48 xc:none -fill '#ffffff30' -stroke '#ffffff' -strokewidth 3 \
  -draw 'roundrectangle 1,1 46,46 14,14' -blur 0x1 -strip PNG32:gfx/ui/button_glow.png
"$im" -size 8x8 radial-gradient:white-'#ffffff00' -strip PNG32:gfx/ui/star.png

# The orb: opaque to 62% of its radius, then fading out; lit from the upper left.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$im" -size 64x64 xc:black -fx 'd=hypot(i-31.5,j-31.5)/32; d<0.62 ? 1 : (d<1 ? ((1-d)/0.38)^2 : 0)' "$work/alpha.png"
"$im" -size 64x64 xc:black -fx 'd=hypot(i-24,j-22)/44; 1-0.45*min(1,d)' "$work/shade.png"
"$im" "$work/shade.png" "$work/alpha.png" -alpha off -compose CopyOpacity -composite -strip PNG32:gfx/game/orb.png
"$im" -size 64x64 xc:none -fill none -stroke white -strokewidth 4 -draw 'circle 31.5,31.5 31.5,5' -blur 0x1 \
  -strip PNG32:gfx/game/ring.png
"$im" -size 16x16 radial-gradient:white-'#ffffff00' -strip PNG32:gfx/particles/spark.png
"$im" -size 24x24 xc:black -fill none -stroke white -strokewidth 2 -draw 'circle 11.5,11.5 11.5,2' \
  -strip PNG32:gfx/particles/ring.png
