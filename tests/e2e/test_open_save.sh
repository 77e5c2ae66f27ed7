#!/usr/bin/env bash
# Pictures in and out of the real program: a BMP given on the command line is shown
# upright, File > Save As ... through Qt's own file dialog writes it as a PNG with the same
# size and colours, File > Open reads a second picture, and Exit ends without a question.
source "$(dirname "$0")/lib.sh"

# Types a full path into Qt's file dialog and accepts it.
answer_file_dialog() {  # dialog title, path
  wait_window "^$1\$"
  shot "dialog_$(echo "$1" | tr ' ' '_')"
  xdotool type --delay 15 "$2"
  xdotool key Return
  wait_gone "^$1\$"
}

# 64 x 48: red top left, blue bottom right, brown elsewhere, one green pixel at (5, 40)
# from the top left. A second picture of 30 x 20 in yellow.
PICTURE="$WORK/in.bmp"
SECOND="$WORK/second.png"
convert -size 64x48 'xc:rgb(200,100,50)' -fill red -draw 'rectangle 0,0 31,23' \
  -fill blue -draw 'rectangle 32,24 63,47' -fill 'rgb(10,200,30)' -draw 'point 5,40' -type TrueColor "BMP3:$PICTURE"
convert -size 30x20 'xc:rgb(250,220,0)' "PNG24:$SECOND"

start_x
start_app "$PICTURE"
wait_window "^Pictavo - in.bmp$"
MAIN="$WINDOW"
shot opened

# The picture lies whole and upright on the canvas (right of the toolbox).
BOX="$(convert "$ARTIFACTS/opened.png" -crop 980x900+300+64 +repage -fill black -opaque 'rgb(128,128,128)' \
  -fill white +opaque black -format '%@' info:)"
[[ "$BOX" =~ ^64x48\+([0-9]+)\+([0-9]+)$ ]] || fail "the picture is not shown whole: $BOX"
PX="$((BASH_REMATCH[1] + 300))"
PY="$((BASH_REMATCH[2] + 64))"
expect "the top left on screen" "$(pixel opened $((PX + 5)) $((PY + 5)))" "255,0,0"
expect "the bottom right on screen" "$(pixel opened $((PX + 60)) $((PY + 44)))" "0,0,255"
expect "the green pixel on screen" "$(pixel opened $((PX + 5)) $((PY + 40)))" "10,200,30"

# File > Save As ... (the fourth item) as a PNG.
OUT="$WORK/out.png"
menu_item f 4
answer_file_dialog "Save As" "$OUT"
wait_window "^Pictavo - out.png$"
for _ in $(seq 50); do [ -s "$OUT" ] && break; sleep 0.1; done
[ -s "$OUT" ] || fail "Save As wrote nothing"
cp "$OUT" "$ARTIFACTS/out.png"
expect "the saved file" "$(identify -format '%m %w %h %[channels]' "$OUT")" "PNG 64 48 srgb"
expect "pixels differing from the original" "$(compare -metric AE "$PICTURE" "$OUT" null: 2>&1)" "0"
shot saved

# File > Open (the second item) reads another picture; the first was saved, so no question.
menu_item f 2
answer_file_dialog "Open" "$SECOND"
wait_window "^Pictavo - second.png$"
sleep 0.3
shot second
BOX="$(convert "$ARTIFACTS/second.png" -crop 980x900+300+64 +repage -fill black +opaque 'rgb(250,220,0)' -format '%@' info:)"
[[ "$BOX" =~ ^30x20\+ ]] || fail "the second picture is not shown whole: $BOX"

# Exit (Ctrl+Q) ends the program at once.
xdotool windowfocus --sync "$MAIN"
xdotool key ctrl+q
for _ in $(seq 50); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$APP_PID" 2>/dev/null && { shot exit_refused; fail "the program did not end"; }
APP_PID=""
echo "open_save: passed"
