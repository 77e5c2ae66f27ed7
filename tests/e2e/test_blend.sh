#!/usr/bin/env bash
# The image blender in the real program: a picture opened from the command line, a blend
# picture loaded through the blender's file dialog, a region dragged on the canvas with the
# green outline showing, Save, and the blend found in the saved file.
source "$(dirname "$0")/lib.sh"

# The document: 200 x 150 of one colour. The blend picture: 40 x 30 in four quadrants,
# black and red above, green and blue below.
PICTURE="$WORK/picture.bmp"
BLEND="$WORK/blend.bmp"
convert -size 200x150 'xc:rgb(200,100,50)' -type TrueColor "BMP3:$PICTURE"
convert -size 40x30 xc:black -fill red -draw 'rectangle 20,0 39,14' -fill lime -draw 'rectangle 0,15 19,29' \
  -fill blue -draw 'rectangle 20,15 39,29' -type TrueColor "BMP3:$BLEND"

start_x
start_app "$PICTURE"
wait_window "^Pictavo - picture.bmp$"
MAIN="$WINDOW"
shot opened

# Where the picture lies on the screen.
BOX="$(convert "$ARTIFACTS/opened.png" -fill black +opaque 'rgb(200,100,50)' -format '%@' info:)"
[[ "$BOX" =~ ^200x150\+([0-9]+)\+([0-9]+)$ ]] || fail "the picture is not shown whole: $BOX"
PX="${BASH_REMATCH[1]}"
PY="${BASH_REMATCH[2]}"

# Blending Tools > Image Blender.
xdotool windowfocus --sync "$MAIN"
xdotool key ctrl+i
wait_window "^Image Blender$"
DIALOG="$WINDOW"
eval "$(xdotool getwindowgeometry --shell "$DIALOG")"
DX="$X"
DY="$Y"
shot dialog
expect "the blender's background" "$(pixel dialog $((DX + 4)) $((DY + 150)))" "247,147,48"

# Load Image, through Qt's own file dialog.
xdotool mousemove $((DX + 80)) $((DY + 230)) click 1
wait_window "^Open$"
xdotool type --delay 15 "$BLEND"
xdotool key Return
wait_gone "^Open$"
shot loaded
# The preview (inner box at +22,+28, scale 240 / 39): red top right, green and blue below.
expect "the preview's top right" "$(pixel loaded $((DX + 22 + 180)) $((DY + 28 + 40)))" "255,0,0"
expect "the preview's bottom left" "$(pixel loaded $((DX + 22 + 60)) $((DY + 28 + 140)))" "0,255,0"
expect "the preview's bottom right" "$(pixel loaded $((DX + 22 + 180)) $((DY + 28 + 140)))" "0,0,255"

# Select Custom Region to Blend, then Apply: the dialog goes, the picture is unchanged.
xdotool mousemove $((DX + 286)) $((DY + 80)) click 1
sleep 0.3
shot region_option
xdotool mousemove $((DX + 142)) $((DY + 264)) click 1
wait_gone "^Image Blender$"

# Drag from the lower left to the upper right: picture columns 40..160, rows 30..130 from
# the top, the blend picture laid upright.
xdotool mousemove $((PX + 40)) $((PY + 130))
sleep 0.2
xdotool mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove $((PX + 40 + 30 * step)) $((PY + 130 - 25 * step))
  sleep 0.15
done
sleep 0.3
shot dragging
for spot in "$((PX + 100)) $((PY + 30))" "$((PX + 100)) $((PY + 130))" "$((PX + 40)) $((PY + 80))" "$((PX + 160)) $((PY + 80))"; do
  # shellcheck disable=SC2086
  expect "the outline at $spot" "$(pixel dragging $spot)" "0,255,0"
done
expect "inside the outline before the release" "$(pixel dragging $((PX + 70)) $((PY + 55)))" "200,100,50"
xdotool mouseup 1
sleep 0.5
shot blended
expect "the outline after the release" "$(pixel blended $((PX + 100)) $((PY + 30)))" "228,50,25"
expect "the blended top left" "$(pixel blended $((PX + 70)) $((PY + 55)))" "100,50,25"

# File > Save writes over the opened file.
BEFORE="$(md5sum < "$PICTURE")"
xdotool windowfocus --sync "$MAIN"
xdotool key ctrl+s
for _ in $(seq 50); do [ "$(md5sum < "$PICTURE")" != "$BEFORE" ] && break; sleep 0.1; done
[ "$(md5sum < "$PICTURE")" != "$BEFORE" ] || fail "Save did not write the picture"
sleep 0.3
cp "$PICTURE" "$ARTIFACTS/saved.bmp"

# Strength 50 over (200, 100, 50): black 100,50,25; red 228,50,25 (227.5 to even);
# green 100,178,25 (177.5); blue 100,50,152 (152.5). Nothing outside the region changed.
SAVED="$ARTIFACTS/saved.bmp"
expect "saved top left" "$(file_pixel "$SAVED" 70 55)" "100,50,25"
expect "saved top right" "$(file_pixel "$SAVED" 130 55)" "228,50,25"
expect "saved bottom left" "$(file_pixel "$SAVED" 70 105)" "100,178,25"
expect "saved bottom right" "$(file_pixel "$SAVED" 130 105)" "100,50,152"
expect "saved outside" "$(file_pixel "$SAVED" 20 20)" "200,100,50"
CHANGED="$(convert "$SAVED" -fill white -opaque 'rgb(200,100,50)' -format '%@' info:)"
[ "$CHANGED" = "121x101+40+30" ] || fail "the blended region is $CHANGED, expected 121x101+40+30"
echo "blend: passed"
