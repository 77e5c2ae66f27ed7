#!/usr/bin/env bash
# Writing a filter with the live preview on: the canvas shows the picture as the code would
# filter it, a mistake keeps the last good preview and says why under the code box, and
# unchecking gives back the picture, which the preview never changed. Create keeps the
# source, and Edit Source in the filter list opens it again (and a shipped filter's too).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tools_lib.sh"

type_into() {  # window, x, y, text
  click_in "$1" "$2" "$3"
  xdotool key ctrl+a
  xdotool type --delay 20 "$4"
  sleep 0.2
}

# Replaces the code box's text by the lines given.
type_code() {
  click_in "$CREATOR" 190 204
  xdotool key ctrl+a
  local line
  for line in "$@"; do
    xdotool type --delay 10 "$line"
    xdotool key Return
  done
}

# The colour of a picture pixel (x, y from its top-left) in a screenshot.
at() { pixel "$1" $((PICTURE_X + $2)) $((PICTURE_Y + $3)); }

# Waits until the picture's middle shows the colour, then takes the screenshot.
wait_colour() {  # shot name, colour
  for _ in $(seq 30); do
    shot "$1"
    [ "$(at "$1" 200 150)" = "$2" ] && return 0
    sleep 0.2
  done
  fail "the canvas shows $(at "$1" 200 150) in $1, expected $2"
}

open_white_picture
MAIN="$WINDOW"

# Filters > Filter Creater, then Preview; the window sits over the picture's middle, so
# the checks look at the picture's left part.
xdotool windowfocus --sync "$MAIN" 2>/dev/null || true
open_menu t
xdotool key Up Return  # the last item, whatever is greyed above it
wait_window "^Filter Creater$"
CREATOR="$WINDOW"
xdotool windowmove "$CREATOR" 700 300
sleep 0.5
type_into "$CREATOR" 260 50 Minty
type_into "$CREATOR" 260 82 "Green wash"
type_code "Main ()" "{" "   red  = 0;" "   blue = 128;" "};"
click_in "$CREATOR" 60 354
wait_colour preview_on "0,255,128"

# An operand missing: marked in the code, the message line says why, the preview stays.
click_in "$CREATOR" 190 204
xdotool key ctrl+Home
xdotool key Down Down Down End Return
xdotool type --delay 10 "   green = 1 + ;"
sleep 1.5
shot preview_error
expect "the preview after a mistake" "$(at preview_error 200 150)" "0,255,128"
# The message under the code box is red text on the window's colour.
MESSAGE_REDS="$(convert "$ARTIFACTS/preview_error.png" -crop 410x17+740+624 +repage -fill black -fuzz 20% \
  +opaque 'rgb(200,0,0)' -format '%[fx:int(mean*w*h)]' info:)"
[ "$MESSAGE_REDS" -gt 0 ] || fail "no message under the code box"
import -window "$CREATOR" "$ARTIFACTS/creator_error.png"
# The picture beside the window, for the README.
convert "$ARTIFACTS/preview_error.png" -crop 790x470+420+280 +repage "$ARTIFACTS/writing_a_filter.png"

# Put right: the line goes, the preview follows the code again.
xdotool key ctrl+z
type_code "Main ()" "{" "   red  = 0;" "   blue = 128;" "};"
wait_colour preview_again "0,255,128"

# Unchecked: the picture as it was.
click_in "$CREATOR" 60 354
wait_colour preview_off "255,255,255"

# Create keeps the source; the name is listed.
click_in "$CREATOR" 120 400
wait_window "^Done$"
xdotool key Return
wait_gone "^Done$"
[ -s "$PROGRAM_DIR/Filters/Minty.fil" ] || fail "the filter file was not written"
grep -q "blue = 128;" "$PROGRAM_DIR/Filters/Minty.flt" || fail "the source was not kept"

# Other code in the box, previewed red; then Edit Source of Minty brings its own back.
click_in "$CREATOR" 60 354
type_code "Main ()" "{" "   green = 0;" "   blue = 0;" "};"
wait_colour preview_red "255,0,0"
xdotool windowfocus --sync "$MAIN" 2>/dev/null || true
xdotool key ctrl+v
wait_window "^Filter list$"
LIST="$WINDOW"
click_in "$LIST" 80 38
xdotool key End
sleep 0.2
shot list
click_in "$LIST" 88 348
wait_window "^Filter Creater$"
wait_colour edit_source "0,255,128"

# The shipped Invert (the first entry) opens the same way: white previews black.
xdotool windowfocus --sync "$MAIN" 2>/dev/null || true
xdotool key ctrl+v
wait_window "^Filter list$"
LIST="$WINDOW"
click_in "$LIST" 80 38
xdotool key Home
sleep 0.2
click_in "$LIST" 88 348
wait_window "^Filter Creater$"
wait_colour edit_shipped "0,0,0"

# Cancel: the plain picture, never changed by any preview.
click_in "$CREATOR" 288 400
wait_gone "^Filter Creater$"
wait_colour cancelled "255,255,255"
echo "filter preview: passed"
