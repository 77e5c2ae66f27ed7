#!/usr/bin/env bash
# The Image menu in the real program, by keyboard: a band marked out and inverted into the
# selection, Crop to Selection, Resize to 50 %, Rotate 90° clockwise, Save; the saved file
# has the band's size halved and turned, red (the band's left end) on top, blue at the bottom.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tools_lib.sh"

start_x
picture="$WORK/picture.bmp"
convert -size 400x300 xc:white -fill red -draw "rectangle 100,100 199,149" \
  -fill blue -draw "rectangle 200,100 299,149" "BMP3:$picture"
start_app "$picture"
wait_window "^Pictavo - picture.bmp$"
MAIN="$WINDOW"
shot opened
find_layout opened

# The marking tool clears a band across both colours; Select Inverse keeps only the band.
choose_tool 5
drag_across 120 280 125
menu_item s 1
sleep 0.5
shot band_selected

xdotool key ctrl+shift+x
sleep 0.7
shot cropped

xdotool key ctrl+r
wait_window "^Resize Image$"
# Width, Height, then the units: percent; back to the width, 50, Enter.
xdotool key Tab Tab Down
sleep 0.2
xdotool key shift+Tab shift+Tab ctrl+a
xdotool type --delay 30 "50"
shot resize_dialog
xdotool key Return
wait_gone "^Resize Image$"
shot resized

xdotool windowfocus --sync "$MAIN" 2>/dev/null || true
xdotool key ctrl+h
sleep 0.7
shot rotated

save_and_wait "$picture"
cp "$picture" "$ARTIFACTS/saved.bmp"
read -r width height < <(identify -format '%w %h\n' "$picture")
echo "saved picture: ${width} x ${height}"
[ "$width" -eq 8 ] || fail "the turned band is $width pixels wide, not 8 (half the marking's 16)"
[ "$height" -ge 80 ] && [ "$height" -le 105 ] || fail "the turned band is $height pixels high"
top_red=$(file_red "$picture" 4 3)
bottom_red=$(file_red "$picture" 4 $((height - 4)))
[ "$top_red" -ge 200 ] || fail "the top of the turned band is not red (red $top_red)"
[ "$bottom_red" -le 60 ] || fail "the bottom of the turned band is not blue (red $bottom_red)"
echo "image menu: passed"
