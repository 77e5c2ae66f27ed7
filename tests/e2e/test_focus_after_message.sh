#!/usr/bin/env bash
# Under a window manager, a message box raised by a dialog gives the focus back to that
# dialog: digits typed after OK go into the field the message named, not the main window.
source "$(dirname "$0")/lib.sh"

start_x
start_wm
start_app
MAIN="$WINDOW"

# File > New..., a width the field refuses, then Tab: the range message.
xdotool key --window "$MAIN" ctrl+n
wait_window "^New Image$"
DIALOG="$WINDOW"
eval "$(xdotool getwindowgeometry --shell "$DIALOG")"
xdotool mousemove $((X + 244)) $((Y + 185)) click 1
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 30 "99999999"
xdotool key Tab
wait_window "^Problem$"
shot range_message
xdotool key Return
wait_gone "^Problem$"
# The window manager hands the focus back in its own time; a busy machine takes longer.
for _ in $(seq 50); do [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$DIALOG" ] && break; sleep 0.1; done
sleep 0.5
shot after_message
# The field is chosen again, its text selected: the new width replaces it.
xdotool type --delay 30 "400"
xdotool key Tab
sleep 0.3
shot width_typed
xdotool key Return
wait_gone "^New Image$"
wait_window "^Pictavo - "
sleep 0.5

# Saved, the picture is exactly as wide as typed.
SAVED="$WORK/typed.png"
# xdotool has been seen to drop a key of a long name typed into the file dialog on this
# kind of machine: the name is typed again, up to three times, until the file is there.
for _ in 1 2 3; do
  xdotool key ctrl+shift+s
  wait_window "^Save As$"
  xdotool type --delay 15 "$SAVED"
  sleep 0.3
  xdotool key Return
  wait_gone "^Save As$"
  for _ in $(seq 30); do [ -s "$SAVED" ] && break; sleep 0.1; done
  [ -s "$SAVED" ] && break
done
expect "the size of the picture made" "$(identify -format '%w %h' "$SAVED")" "400 600"
echo "focus after message: passed"
