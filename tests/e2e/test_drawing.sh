#!/usr/bin/env bash
# The drawing tools on a white picture, each chosen by its key: pencil, brush, line,
# rectangle, ellipse, fill and text ("Hi"), saved as a BMP whose pixels are checked; then a
# gradient over the whole picture, saved and checked again.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tools_lib.sh"

open_white_picture

# A left-button drag from picture pixel (x1, y1) to (x2, y2), rows from the top, in steps.
drag_between() {
  local x1=$1 y1=$2 x2=$3 y2=$4 i
  xdotool mousemove $((PICTURE_X + x1)) $((PICTURE_Y + y1)) mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((PICTURE_X + x1 + (x2 - x1) * i / 8)) $((PICTURE_Y + y1 + (y2 - y1) * i / 8))
    sleep 0.03
  done
  xdotool mouseup 1
  sleep 0.4
}
key() { xdotool key "$1"; sleep 0.4; }
click_picture() { xdotool mousemove $((PICTURE_X + $1)) $((PICTURE_Y + $2)) click 1; sleep 0.4; }

xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
click_picture 200 150  # the pointer changes nothing; the canvas takes the keys

key p
drag_between 20 20 100 20
key b
drag_between 20 50 100 50
key l
drag_between 20 80 100 120
key r
drag_between 150 20 220 70
key o
drag_between 250 20 330 70
key f
click_picture 290 45
shot shapes
[ "$(colours_in shapes 600x30+0+20)" -gt 10 ] || fail "no fill strip in the option strip"

key t
click_picture 20 200
xdotool type --delay 100 "Hi"
sleep 0.3
shot typing
key Return
shot drawn

save_and_wait "$picture"
cp "$picture" "$ARTIFACTS/drawn.bmp"
black() { expect "pixel $2,$3 ($1)" "$(file_pixel "$picture" "$2" "$3")" "0,0,0"; }
white() { expect "pixel $2,$3 ($1)" "$(file_pixel "$picture" "$2" "$3")" "255,255,255"; }
for x in 20 60 100; do black pencil "$x" 20; done
white "above the pencil" 60 19
white "below the pencil" 60 21
for x in 20 60 100; do black brush "$x" 50; black "brush, 4 below" "$x" 54; done
white "beyond the brush" 60 57
black "line start" 20 80
black "line middle" 60 100
black "line end" 100 120
white "beside the line" 60 110
for p in "150 20" "220 70" "150 45" "185 70"; do black "rectangle edge" $p; done
white "inside the rectangle" 185 45
black "ellipse top" 290 20
black "ellipse left" 250 45
black "ellipse filled inside" 290 45
white "outside the ellipse's corner" 252 22
white "right of the ellipse" 360 45

# The text: pixels changed, all inside its box (right of and below the click, one line).
changed=$(convert "$picture" -crop 400x120+0+180 +repage -fill black +opaque white -fill white -opaque white \
  -negate -format '%[fx:int(mean*w*h+0.5)]' info:)
[ "$changed" -gt 30 ] || fail "the text changed only $changed pixels"
read -r w h x y < <(convert "$picture" -crop 400x120+0+180 +repage -fill black +opaque white -trim \
  -format '%w %h %X %Y\n' info: | tr -d '+')
y=$((y + 180))
echo "text box: ${w}x$h at $x,$y"
[ "$x" -ge 20 ] && [ "$y" -ge 200 ] && [ $((x + w)) -le 60 ] && [ $((y + h)) -le 230 ] ||
  fail "the text's pixels reach out of its box: ${w}x$h at $x,$y"

key g
drag_between 50 250 350 250
shot gradient
save_and_wait "$picture"
cp "$picture" "$ARTIFACTS/gradient.bmp"
black "gradient start" 10 10
black "gradient start" 50 290
white "gradient end" 390 10
white "gradient end" 350 290
mid=$(file_red "$picture" 200 150)
[ "$mid" -gt 100 ] && [ "$mid" -lt 155 ] || fail "the gradient's middle is $mid"
echo "drawing: passed"
