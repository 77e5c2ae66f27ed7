#!/usr/bin/env bash
# A whole session as a person has it: a new picture, a red spray stroke, Grayscale from the
# filter list and its undo, a filter of one's own written in the Filter Creator and applied,
# a marked band kept out of a second run, a picture blended into a region, Save As a PNG,
# one more stroke, and quitting with Yes to the save question. Every step leaves a
# screenshot; the saved file is checked at the end.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tools_lib.sh"

# Replaces the text of the box under the point with new text.
type_into() {  # window, x, y, text
  click_in "$1" "$2" "$3"
  xdotool key ctrl+a
  xdotool type --delay 20 "$4"
  sleep 0.2
}

focus_main() { xdotool windowfocus --sync "$MAIN" 2>/dev/null || true; }

# Picks row n of the filter list (counted from 1, 0 for the last) and applies it.
apply_from_list() {
  focus_main
  xdotool key ctrl+v
  wait_window "^Filter list$"
  local list="$WINDOW"
  click_in "$list" 80 38
  if [ "$1" -eq 0 ]; then xdotool key End; else for _ in $(seq 2 "$1"); do xdotool key Down; done; fi
  sleep 0.2
  shot "$2_list"
  click_in "$list" 88 316
  wait_gone "^Filter list$"
  sleep 1.5
}

# The colour of a screen point of the picture (x, y from its top-left) in a screenshot.
at() { pixel "$1" $((PICTURE_X + $2)) $((PICTURE_Y + $3)); }
start_x
start_app
MAIN="$WINDOW"
shot start

# File > New..., a picture of 400 x 300, Create.
menu_item f 1
wait_window "^New Image$"
DIALOG="$WINDOW"
type_into "$DIALOG" 244 185 400
type_into "$DIALOG" 244 265 300
shot new_dialog
click_in "$DIALOG" 420 40
wait_gone "^New Image$"
wait_window "^Pictavo - New_Image$"
sleep 0.5
shot created
find_layout created
expect "the new picture's middle" "$(at created 200 150)" "255,255,255"

# A double click on the primary colour box (under the drawing and selecting tools); the colour
# selector makes it red.
xdotool mousemove $((TOOLBOX_X + 52)) $((TOOLBOX_Y + 396)) click --repeat 2 --delay 80 1
wait_window "^Color Selector - Primary Color$"
SELECTOR="$WINDOW"
type_into "$SELECTOR" 260 161 255
type_into "$SELECTOR" 260 233 0
type_into "$SELECTOR" 260 305 0
shot color_selector
click_in "$SELECTOR" 132 436
wait_gone "^Color Selector - Primary Color$"
shot red_chosen
expect "the primary colour box" "$(pixel red_chosen $((TOOLBOX_X + 40)) $((TOOLBOX_Y + 380)))" "255,0,0"

# A spray stroke across the middle.
choose_tool 3
drag_across 100 300 150
shot sprayed
STROKE="$(at sprayed 200 150)"
[[ "$STROKE" =~ ^([0-9]+),([0-9]+),([0-9]+)$ ]] || fail "no colour at the stroke"
[ "${BASH_REMATCH[1]}" -gt 200 ] && [ "${BASH_REMATCH[2]}" -lt 60 ] || fail "the stroke is not red: $STROKE"
expect "above the stroke" "$(at sprayed 200 60)" "255,255,255"

# Filters > Filterlist, Grayscale (the second filter), Apply; then Ctrl+Z brings the red back.
apply_from_list 2 grayscale
shot grayscale
GREY="$(at grayscale 200 150)"
[[ "$GREY" =~ ^([0-9]+),([0-9]+),([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ] &&
  [ "${BASH_REMATCH[2]}" = "${BASH_REMATCH[3]}" ] && [ "${BASH_REMATCH[1]}" -lt 200 ] || fail "the stroke is not grey: $GREY"
focus_main
xdotool key ctrl+z
sleep 0.5
shot undone
expect "the stroke after Undo" "$(at undone 200 150)" "$STROKE"

# Filters > Filter Creater (the third item): a filter of one's own, RedFlip.
menu_item t 3
wait_window "^Filter Creater$"
CREATOR="$WINDOW"
type_into "$CREATOR" 260 50 RedFlip
type_into "$CREATOR" 260 82 "Red turned over, blue gone"
click_in "$CREATOR" 190 204
xdotool key ctrl+a
for line in "Main ()" "{" "   red  = 255 - red;" "   blue = 0;" "};"; do
  xdotool type --delay 15 "$line"
  xdotool key Return
done
shot creator
click_in "$CREATOR" 120 400
wait_window "^Done$"
shot compiled
xdotool key Return
wait_gone "^Done$"
[ -s "$PROGRAM_DIR/Filters/RedFlip.fil" ] || fail "the filter file was not written"
cp "$PROGRAM_DIR/Filters/RedFlip.fil" "$ARTIFACTS/RedFlip.fil"
click_in "$CREATOR" 288 400
wait_gone "^Filter Creater$"

# It is the last filter in the list: white turns green, the red stroke black.
apply_from_list 0 redflip
shot redflip
expect "white after RedFlip" "$(at redflip 200 60)" "0,255,0"
expect "the stroke after RedFlip" "$(at redflip 200 150)" "0,0,0"

# The marking tool takes a band around the stroke out of the selection; Ctrl+F runs
# RedFlip again on the rest only: green turns yellow, the band stays as it was.
choose_tool 5
drag_across 60 340 150
shot marked
xdotool key ctrl+f
sleep 1.5
choose_tool 3  # back to the spray, which shows the picture again
shot reused
expect "outside the band after the second run" "$(at reused 200 60)" "255,255,0"
# Out of the selection, the band is seen through stripes; Select All (Ctrl+A) lifts them.
[ "$(colours_in reused "8x8+$((PICTURE_X + 196))+$((PICTURE_Y + 146))")" -gt 1 ] || fail "the unselected band is not veiled"
focus_main
xdotool key ctrl+a
sleep 0.5
shot all_selected
expect "the band after the second run" "$(at all_selected 200 150)" "0,0,0"
expect "the band's green left of the stroke" "$(at all_selected 62 150)" "0,255,0"
expect "the band's green right of the stroke" "$(at all_selected 336 150)" "0,255,0"

# Blending Tools > Image Blender (Ctrl+I): a blue picture laid at strength 50 into a
# region dragged from picture pixel (20, 200) to (120, 280); yellow under it turns grey.
BLEND="$WORK/blue.bmp"
convert -size 40x30 xc:blue -type TrueColor "BMP3:$BLEND"
focus_main
xdotool key ctrl+i
wait_window "^Image Blender$"
BLENDER="$WINDOW"
click_in "$BLENDER" 80 230
wait_window "^Open$"
xdotool type --delay 15 "$BLEND"
xdotool key Return
wait_gone "^Open$"
click_in "$BLENDER" 286 80
shot blender
click_in "$BLENDER" 142 264
wait_gone "^Image Blender$"
xdotool mousemove $((PICTURE_X + 20)) $((PICTURE_Y + 200)) mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove $((PICTURE_X + 20 + 25 * step)) $((PICTURE_Y + 200 + 20 * step))
  sleep 0.15
done
shot blend_dragging
xdotool mouseup 1
sleep 0.5
shot blended
expect "inside the blended region" "$(at blended 70 240)" "128,128,128"
expect "beside the blended region" "$(at blended 150 240)" "255,255,0"

# File > Save As ... (the fourth item) as a PNG.
SAVED="$WORK/scenario.png"
menu_item f 4
wait_window "^Save As$"
xdotool type --delay 15 "$SAVED"
xdotool key Return
wait_gone "^Save As$"
wait_window "^Pictavo - scenario.png$"
for _ in $(seq 50); do [ -s "$SAVED" ] && break; sleep 0.1; done
cp "$SAVED" "$ARTIFACTS/saved_as.png"
expect "the file saved as PNG" "$(identify -format '%m %w %h' "$SAVED")" "PNG 400 300"
expect "pixels differing between file and screen" \
  "$(convert "$ARTIFACTS/blended.png" -crop "400x300+$PICTURE_X+$PICTURE_Y" +repage png24:- |
     compare -metric AE - "$SAVED" null: 2>&1)" "0"

# One more stroke, then Ctrl+Q: the save question, answered Yes, saves before the end.
# The blender put the pointer back in the hand: the spray is chosen again first.
choose_tool 3
drag_across 100 300 40
shot last_stroke
focus_main
xdotool key ctrl+q
wait_window "^Save\\?$"
shot save_question
xdotool key Return
for _ in $(seq 50); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$APP_PID" 2>/dev/null && { shot not_ended; fail "the program did not end"; }
APP_PID=""
cp "$SAVED" "$ARTIFACTS/saved_at_quit.png"
LAST="$(convert "$SAVED" -format '%[fx:int(255*p{200,40}.r+0.5)],%[fx:int(255*p{200,40}.g+0.5)]' info:)"
expect "the last stroke in the file saved at quitting (red, green)" "$LAST" "255,0"
expect "the blend in the file" "$(convert "$SAVED" -format '%[fx:int(255*p{70,240}.b+0.5)]' info:)" "128"
echo "scenario: passed"
