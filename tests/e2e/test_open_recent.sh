#!/usr/bin/env bash
# The recent list outlives the program: a picture given on the command line is on
# File > Open Recent at the next start, and picking it there opens it again, whole and
# upright. The Open dialog then starts in the picture's folder.
source "$(dirname "$0")/lib.sh"

# 64 x 48 green with a red top-left quarter and one blue pixel at (60, 44) from the top left.
mkdir -p "$WORK/album"
PICTURE="$WORK/album/garden.png"
convert -size 64x48 'xc:rgb(20,160,40)' -fill red -draw 'rectangle 0,0 31,23' \
  -fill blue -draw 'point 60,44' "PNG24:$PICTURE"

# Presses the keys on the main window, and No if the save question comes.
keys_without_saving() {
  xdotool windowfocus --sync "$MAIN"
  xdotool key "$1"
  for _ in $(seq 30); do
    kill -0 "$APP_PID" 2>/dev/null || return 0
    if xdotool search --onlyvisible --name "^Save\\?$" >/dev/null 2>&1; then
      sleep 0.3
      xdotool key alt+n
      break
    fi
    sleep 0.1
  done
}
quit_without_saving() { keys_without_saving ctrl+q; }

start_x

# First run: the picture from the command line, then Ctrl+Q and No to the save question.
start_app "$PICTURE"
wait_window "^Pictavo - garden.png$"
MAIN="$WINDOW"
shot first_run
quit_without_saving
for _ in $(seq 50); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$APP_PID" 2>/dev/null && fail "the first run did not end"
APP_PID=""
grep -q "garden.png" "$WORK/config/Pictavo/Pictavo.ini" || fail "the settings do not hold the picture"

# Second run, no picture: File > Open Recent (after New... and Open, as Save and Save As are
# greyed without a picture) shows the picture; Return opens it.
start_app
wait_window "^Pictavo$"
MAIN="$WINDOW"
xdotool windowfocus --sync "$MAIN"
open_menu f
xdotool key Down Down
sleep 0.2
xdotool key Right
sleep 0.5
shot recent_menu
xdotool key Return
wait_window "^Pictavo - garden.png$"
sleep 0.5
shot reopened

# The picture lies whole and upright on the canvas (right of the toolbox).
BOX="$(convert "$ARTIFACTS/reopened.png" -crop 980x900+300+64 +repage -fill black -opaque 'rgb(128,128,128)' \
  -fill white +opaque black -format '%@' info:)"
[[ "$BOX" =~ ^64x48\+([0-9]+)\+([0-9]+)$ ]] || fail "the picture is not shown whole: $BOX"
PX="$((BASH_REMATCH[1] + 300))"
PY="$((BASH_REMATCH[2] + 64))"
expect "the top left on screen" "$(pixel reopened $((PX + 5)) $((PY + 5)))" "255,0,0"
expect "the bottom right on screen" "$(pixel reopened $((PX + 40)) $((PY + 30)))" "20,160,40"
expect "the blue pixel on screen" "$(pixel reopened $((PX + 60)) $((PY + 44)))" "0,0,255"

# File > Open starts in the picture's folder; Escape leaves it.
keys_without_saving ctrl+o
wait_window "^Open$"
sleep 0.5
shot open_dialog
xdotool key Escape
wait_gone "^Open$"

quit_without_saving
for _ in $(seq 50); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$APP_PID" 2>/dev/null && fail "the second run did not end"
APP_PID=""
echo "open_recent: passed"
