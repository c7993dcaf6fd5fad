#!/usr/bin/env bash
# Makes data/video/count.ogv with ffmpeg: 48 frames at 24 a second, 64 x 48, each frame's number
# coded in its colour (red 16 x (n mod 16) + 8, green 16 x (n / 16) + 8). Its output is committed.
set -euo pipefail
cd "$(dirname "$0")/data/video"
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi \
  -i "color=c=black:s=64x48:r=24:d=2,format=rgb24,geq=r='16*mod(N\,16)+8':g='16*mod(floor(N/16)\,16)+8':b='128'" \
  -c:v libtheora -q:v 10 -fflags +bitexact -flags:v +bitexact -map_metadata -1 count.ogv
