#!/usr/bin/env bash
# Brighten with an amount of one's own: the filter list's Apply opens the panel titled
# "Brighten"; Home and three pages up put the slider at 75; Return runs it, and the saved
# picture is grey 100 brightened by 75, not by the default 40.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tools_lib.sh"

start_x
picture="$WORK/grey.bmp"
convert -size 400x300 'xc:rgb(100,100,100)' "BMP3:$picture"
start_app "$picture"
wait_window "^Pictavo - grey.bmp$"
MAIN="$WINDOW"
shot opened

# Filters > Filter list (Ctrl+V), the fourth filter, Apply.
xdotool windowfocus --sync "$MAIN" 2>/dev/null || true
xdotool key ctrl+v
wait_window "^Filter list$"
LIST="$WINDOW"
click_in "$LIST" 80 38
for _ in 2 3 4; do xdotool key Down; done
sleep 0.2
shot list
click_in "$LIST" 88 316

wait_window "^Brighten$"
PANEL="$WINDOW"
xdotool windowfocus --sync "$PANEL" 2>/dev/null || true
xdotool key Home
sleep 0.2
for _ in 1 2 3; do xdotool key Page_Up; sleep 0.1; done
sleep 1.5
shot panel
xdotool key Return
wait_gone "^Brighten$"
sleep 1.5
shot applied

WINDOW="$MAIN"
save_and_wait "$picture"
cp "$picture" "$ARTIFACTS/saved.bmp"
expect "the saved pixel" "$(file_pixel "$picture" 200 150)" "175,175,175"
echo "filter parameters: passed"
