#!/usr/bin/env bash
# The selecting tools by their keys: a rectangle is selected and inverted by a filter, an
# ellipse is added with Shift held, and Move Selected carries both by the arrow keys. The
# saved picture shows where the pixels went; the screenshots show the dashed outline.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tools_lib.sh"

open_white_picture

# The darkest red on the screen within a region WxH+X+Y (0: a black dash is there).
darkest_in() { convert "$ARTIFACTS/$1.png" -crop "$2" +repage -format '%[fx:int(255*minima.r)]' info:; }

key() {
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
  xdotool key "$@"
  sleep 0.3
}

# A left-button drag from picture pixel (x1, y1) to (x2, y2), rows from the top, in steps.
drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 i
  xdotool mousemove $((PICTURE_X + x1)) $((PICTURE_Y + y1)) mousedown 1
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((PICTURE_X + x1 + (x2 - x1) * i / 10)) $((PICTURE_Y + y1 + (y2 - y1) * i / 10))
    sleep 0.02
  done
  xdotool mouseup 1
  sleep 0.5
}

main="$WINDOW"
# The pointer changes nothing; the click gives the canvas the keys, as a person's first click does.
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
xdotool mousemove $((PICTURE_X + 200)) $((PICTURE_Y + 150)) click 1
sleep 0.4
key s
drag 50 50 149 99
shot rectangle
# The outline runs along the rectangle's top edge; inside it the white is bare.
[ "$(darkest_in rectangle "60x3+$((PICTURE_X + 70))+$((PICTURE_Y + 49))")" = 0 ] || fail "no dashed outline on the rectangle"
[ "$(colours_in rectangle "40x20+$((PICTURE_X + 80))+$((PICTURE_Y + 65))")" = 1 ] || fail "the selected rectangle is veiled"

# Filters > Filterlist, the first filter (Invert), Apply Filter.
key ctrl+v
wait_window "^Filter list$"
list="$WINDOW"
read -r lx ly < <(xdotool getwindowgeometry "$list" | awk '/Position/ { split($2, p, ","); print p[1], p[2] }')
WINDOW="$main"
xdotool mousemove $((lx + 80)) $((ly + 38)) click 1
sleep 0.3
xdotool mousemove $((lx + 88)) $((ly + 316)) click 1
sleep 2
shot inverted
xdotool windowactivate --sync "$main" 2>/dev/null || true

# The ellipse's toolbox button (the second of the selecting tools, under the drawing tools),
# then a drag with Shift held: the ellipse joins the rectangle.
xdotool mousemove $((TOOLBOX_X + 68)) $((TOOLBOX_Y + 284)) click 1
sleep 0.5
shot ellipse_chosen
xdotool keydown shift
drag 120 60 219 139
xdotool keyup shift
shot ellipse
[ "$(darkest_in ellipse "20x3+$((PICTURE_X + 160))+$((PICTURE_Y + 138))")" = 0 ] || fail "no dashed outline along the ellipse's bottom"
# The corner of the ellipse's box stays out: veiled; its middle and the rectangle are in.
[ "$(colours_in ellipse "6x6+$((PICTURE_X + 211))+$((PICTURE_Y + 131))")" -gt 1 ] || fail "the ellipse's box corner was selected"
[ "$(colours_in ellipse "10x10+$((PICTURE_X + 165))+$((PICTURE_Y + 95))")" = 1 ] || fail "the ellipse's middle is veiled"
[ "$(colours_in ellipse "10x10+$((PICTURE_X + 60))+$((PICTURE_Y + 60))")" = 1 ] || fail "the rectangle left the selection"

# V, then five steps right and one of ten down; Return lands them.
key v
for _ in 1 2 3 4 5; do key Right; done
key shift+Down
shot moving
key Return
shot landed

save_and_wait "$picture"
cp "$picture" "$ARTIFACTS/saved.bmp"
expect "the moved rectangle" "$(file_red "$picture" 60 90)" 0
expect "the moved rectangle below its old edge" "$(file_red "$picture" 100 105)" 0
expect "what the move left behind" "$(file_red "$picture" 52 75)" 255
expect "the rectangle's place left unselected" "$(file_red "$picture" 100 55)" 255
expect "the unselected rest" "$(file_red "$picture" 300 250)" 255
echo "selecting: passed"
