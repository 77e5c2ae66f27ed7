#!/usr/bin/env bash
# The spray tool: a drag across the canvas paints a stroke in the primary colour (black at
# start), the stroke is on the screen, and Save writes it into the picture file.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tools_lib.sh"

open_white_picture

choose_tool 3
drag_across 100 300 150
shot sprayed

# The spray panel shows its controls in the option strip.
[ "$(colours_in sprayed 600x30+0+20)" -gt 10 ] || fail "no spray panel in the option strip"
# The stroke is on the screen: dark along it, white above it.
r=$(pixel sprayed $((PICTURE_X + 200)) $((PICTURE_Y + 150)) | cut -d, -f1)
[ "$r" -lt 60 ] || fail "no paint on the screen at the stroke: $(pixel sprayed $((PICTURE_X + 200)) $((PICTURE_Y + 150)))"
[ "$(pixel sprayed $((PICTURE_X + 200)) $((PICTURE_Y + 60)))" = "255,255,255" ] || fail "paint above the stroke"

save_and_wait "$picture"
cp "$picture" "$ARTIFACTS/saved.bmp"
for x in 100 150 200 250 300; do
  red=$(file_red "$picture" "$x" 150)
  [ "$red" -lt 60 ] || fail "the saved picture has no stroke at $x,150 (red $red)"
done
[ "$(file_red "$picture" 200 60)" = 255 ] || fail "the saved picture is painted above the stroke"
[ "$(file_red "$picture" 30 150)" = 255 ] || fail "the saved picture is painted before the stroke began"
echo "spray: passed"
