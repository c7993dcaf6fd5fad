#!/usr/bin/env bash
# Makes the showcase's videos with ffmpeg (Ogg Theora, no sound): data/video/loop.ogv, two
# seconds of a moving test card that the showcase loops, and data/video/orb.ogv, a glowing orb
# circling with its alpha in the right half of each frame (256 x 128: picture 128 x 128, then its
# alpha as grey). Their output is committed; run this again only to change them.
set -euo pipefail
cd "$(dirname "$0")/data"
mkdir -p video
ffmpeg=(ffmpeg -nostdin -hide_banner -loglevel error -y)
exact=(-fflags +bitexact -flags:v +bitexact -map_metadata -1)

"${ffmpeg[@]}" -f lavfi -i "testsrc2=s=192x108:r=24:d=2" -c:v libtheora -q:v 6 -pix_fmt yuv420p \
  "${exact[@]}" video/loop.ogv

# Left half: colours that turn with the time. Right half: a soft disc circling the middle.
colour="128+127*sin(2*PI*T/2+X/20+%s)"
disc="255*clip((38-hypot(X-192-30*cos(PI*T)\,Y-64-30*sin(PI*T)))/6\,0\,1)"
orb="if(lt(X\,128)\,$colour\,$disc)"
"${ffmpeg[@]}" -f lavfi -i "color=c=black:s=256x128:r=24:d=2,format=rgb24,geq=r='$(printf "$orb" 0)':g='$(printf "$orb" 2)':b='$(printf "$orb" 4)'" \
  -c:v libtheora -q:v 7 -pix_fmt yuv444p "${exact[@]}" video/orb.ogv
