# Each of the four screenshots is the frame: orange with a blue top-left corner.
for n in 000 001 002 003; do
  shot="$1/screenshots/screen$n.bmp"
  [ -f "$shot" ] || { echo "no $shot"; exit 1; }
  top_left=$(/usr/bin/convert "$shot" -crop 1x1+10+10 -format '%[fx:int(255*r+0.5)],%[fx:int(255*g+0.5)],%[fx:int(255*b+0.5)]' info:)
  middle=$(/usr/bin/convert "$shot" -crop 1x1+200+150 -format '%[fx:int(255*r+0.5)],%[fx:int(255*g+0.5)],%[fx:int(255*b+0.5)]' info:)
  if [ "$top_left" != "0,0,255" ] || [ "$middle" != "255,128,0" ]; then
    echo "screen$n.bmp is not the frame: top-left $top_left, middle $middle"
    exit 1
  fi
done
