#!/usr/bin/env bash
# Many steps of Undo and Redo: three strokes, Ctrl+Z twice, Ctrl+Y once; the saved file
# holds the first two strokes and not the third.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tools_lib.sh"

open_white_picture

choose_tool 3
drag_across 100 300 50
drag_across 100 300 150
drag_across 100 300 250
shot three_strokes
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
xdotool key ctrl+z
sleep 0.3
xdotool key ctrl+z
sleep 0.3
shot two_undone
xdotool key ctrl+y
sleep 0.5
shot one_redone
[ "$(pixel one_redone $((PICTURE_X + 200)) $((PICTURE_Y + 250)))" = "255,255,255" ] || fail "the third stroke is still on the screen"

save_and_wait "$picture"
cp "$picture" "$ARTIFACTS/saved.bmp"
for y in 50 150; do
  red=$(file_red "$picture" 200 "$y")
  [ "$red" -lt 60 ] || fail "the stroke at row $y is not in the saved picture (red $red)"
done
[ "$(file_red "$picture" 200 250)" = 255 ] || fail "the undone third stroke is in the saved picture"
echo "history: passed"
