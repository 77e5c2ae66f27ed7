#!/usr/bin/env bash
# A whole session as a person has it: a new picture, a red spray stroke, Grayscale from the
# filter list and its undo, a filter of one's own written in the Filter Creator and applied,
# a marked band kept out of a second run, a picture blended into a region, Save As a PNG,
# one more stroke, and quitting with Yes to the save question. Every step leaves a
# screenshot; the saved file is checked at the end.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tools_lib.sh"

wait_gone() {
  for _ in $(seq 100); do
    [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)" ] && { sleep 0.3; return 0; }
    sleep 0.1
  done
  fail "window $1 did not close"
}

# Moves to a point of a window (relative to its top-left corner) and clicks.
click_in() {  # window, x, y
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
  sleep 0.3
}

# Replaces the text of the box under the point with new text.
type_into() {  # window, x, y, text
  click_in "$1" "$2" "$3"
  xdotool key ctrl+a
  xdotool type --delay 20 "$4"
  sleep 0.2
}

focus_main() { xdotool windowfocus --sync "$MAIN" 2>/dev/null || true; }

# Opens the menu whose title starts at x on the menu bar and picks its item number n.
menu_item() {  # x, n
  focus_main
  xdotool mousemove "$1" 8 click 1
  sleep 0.5
  for _ in $(seq "$2"); do xdotool key Down; done
  xdotool key Return
}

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
expect() {  # what, actual, expected
  [ "$2" = "$3" ] || fail "$1 is $2, expected $3"
}

start_x
start_app
MAIN="$WINDOW"
shot start

# File > New..., a picture of 400 x 300, Create.
menu_item 18 1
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

# A double click on the primary colour box; the colour selector makes it red.
xdotool mousemove $((TOOLBOX_X + 52)) $((TOOLBOX_Y + 196)) click --repeat 2 --delay 80 1
wait_window "^Color Selector$"
SELECTOR="$WINDOW"
type_into "$SELECTOR" 260 161 255
type_into "$SELECTOR" 260 233 0
type_into "$SELECTOR" 260 305 0
shot color_selector
click_in "$SELECTOR" 132 436
wait_gone "^Color Selector$"
shot red_chosen
expect "the primary colour box" "$(pixel red_chosen $((TOOLBOX_X + 40)) $((TOOLBOX_Y + 180)))" "255,0,0"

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
