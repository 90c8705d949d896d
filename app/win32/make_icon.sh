#!/usr/bin/env bash
# Draws the program icon q820.ico with ImageMagick: a measured line, two extension lines, the
# dimension line with its arrows, and a leader to the underlined value standing apart above
# it. 16, 20, 24, 32, 40, 48, 64 and 256 pixels: the small and large icons at every display
# scale from 100 to 200 % and the large Explorer views, so that Windows never scales one.
# The .ico is committed; run this only to change the picture.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

draw() {  # draw SIZE: coordinates are on a 16-unit grid, scaled to SIZE pixels
  local n=$1 u w
  u=$(awk -v n="$n" 'BEGIN { print n / 16 }')
  w=$(awk -v n="$n" 'BEGIN { w = n / 24; if (w < 1) w = 1; print w }')
  p() { awk -v u="$u" -v a="$1" -v b="$2" 'BEGIN { printf "%.2f,%.2f", a * u, b * u }'; }
  convert -size "${n}x${n}" xc:none \
    -fill '#f4f1e4' -stroke '#6b6b6b' -strokewidth "$w" \
    -draw "roundrectangle $(p 0.5 0.5) $(p 15.5 15.5) $(p 2 2)" \
    -stroke '#8a8a8a' -draw "line $(p 2 13.5) $(p 14 13.5)" \
    -stroke '#1f4e9c' \
    -draw "line $(p 2.5 13) $(p 2.5 8)" -draw "line $(p 13.5 13) $(p 13.5 8)" \
    -draw "line $(p 2.5 9.5) $(p 13.5 9.5)" \
    -fill '#1f4e9c' \
    -draw "polygon $(p 2.5 9.5) $(p 5 8.3) $(p 5 10.7)" \
    -draw "polygon $(p 13.5 9.5) $(p 11 8.3) $(p 11 10.7)" \
    -stroke '#c0392b' -fill none \
    -draw "line $(p 8 9.5) $(p 9 5)" -draw "line $(p 9 5) $(p 14 5)" \
    -fill '#c0392b' -stroke none \
    -draw "rectangle $(p 9.5 2) $(p 10.5 4)" -draw "rectangle $(p 11.5 2) $(p 13.5 4)" \
    "$work/icon-$n.png"
}

sizes=(16 20 24 32 40 48 64 256)
for size in "${sizes[@]}"; do draw "$size"; done
pictures=()
for size in "${sizes[@]}"; do pictures+=("$work/icon-$size.png"); done
# 32-bit pictures with alpha; ImageMagick stores the 256-pixel one PNG-compressed, the form
# Windows Vista and later read at that size.
convert "${pictures[@]}" -depth 8 q820.ico
echo "wrote $(pwd)/q820.ico"
