#!/usr/bin/env bash
# The marking tool: a marking stroke takes a band out
# of the selection, and a filter applied afterwards leaves that band as it was.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tools_lib.sh"

open_white_picture

choose_tool 5
shot view
# Everything is selected: the white picture shows as it is.
[ "$(colours_in view "16x16+$((PICTURE_X + 192))+$((PICTURE_Y + 142))")" = 1 ] || fail "a veil over a whole selection"

drag_across 100 200 80
shot marked
# The band left the selection, so stripes veil it; the selected rest shows as it is.
[ "$(colours_in marked "8x8+$((PICTURE_X + 146))+$((PICTURE_Y + 76))")" -gt 1 ] || fail "the marked band is not veiled"
[ "$(colours_in marked "16x16+$((PICTURE_X + 142))+$((PICTURE_Y + 142))")" = 1 ] || fail "the selected rest is veiled"

# Filters > Filterlist, the first filter (Invert), Apply Filter.
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
xdotool key ctrl+v
wait_window "^Filter list$"
list="$WINDOW"
read -r lx ly < <(xdotool getwindowgeometry "$list" | awk '/Position/ { split($2, p, ","); print p[1], p[2] }')
WINDOW="$(xdotool search --onlyvisible --name '^Pictavo' | head -n1)"
xdotool mousemove $((lx + 80)) $((ly + 38)) click 1
sleep 0.3
shot list
xdotool mousemove $((lx + 88)) $((ly + 316)) click 1
sleep 2
shot filtered

save_and_wait "$picture"
cp "$picture" "$ARTIFACTS/saved.bmp"
# The marked band keeps its white; everything else is inverted to black.
for x in 110 150 190; do
  [ "$(file_red "$picture" "$x" 80)" = 255 ] || fail "the filter changed a marked pixel at $x,80"
done
for at in "150 150" "300 80" "20 20" "150 60"; do
  read -r x y <<<"$at"
  [ "$(file_red "$picture" "$x" "$y")" = 0 ] || fail "the filter left a selected pixel at $x,$y"
done
echo "marking: passed"
