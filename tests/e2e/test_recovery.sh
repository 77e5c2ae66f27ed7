#!/usr/bin/env bash
# Unsaved work survives the program being killed. Invert a grey picture, wait for the
# recovery copy, kill -9, start again: Recover brings the inverted picture back and Save
# writes it into the original file. Then once more, and Discard leaves no copy. Last, a
# second Pictavo started beside a first one with unsaved work is not offered its copy. Then
# a broken folder holds up no start: descriptions that are a link to /dev/zero and a pipe,
# and a picture without one, are offered in one list as untitled pictures; Later keeps them.
source "$(dirname "$0")/lib.sh"

COPIES="$WORK/state/Pictavo/recovery"
mkdir -p "$WORK/config/Pictavo"
printf '[Recovery]\nIntervalSeconds=1\n' >"$WORK/config/Pictavo/Pictavo.ini"

# Inverts the picture through the filter list (Invert is its first filter).
invert() {
  xdotool windowfocus --sync "$MAIN" 2>/dev/null || true
  xdotool key ctrl+v
  wait_window "^Filter list$"
  local list="$WINDOW"
  click_in "$list" 80 38
  click_in "$list" 88 316
  wait_gone "^Filter list$"
  sleep 1
}

wait_for_copy() {
  for _ in $(seq 100); do
    compgen -G "$COPIES/*.txt" >/dev/null && compgen -G "$COPIES/*.png" >/dev/null && { sleep 0.5; return 0; }
    sleep 0.1
  done
  fail "no recovery copy in $COPIES"
}

start_x
picture="$WORK/grey.bmp"
convert -size 200x150 'xc:rgb(100,100,100)' "BMP3:$picture"

# Recover.
start_app "$picture"
wait_window "^Pictavo - grey.bmp"
MAIN="$WINDOW"
invert
wait_for_copy
shot before_kill
kill -9 "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
expect "the file after the kill" "$(file_pixel "$picture" 100 75)" "100,100,100"
start_app
wait_window "^Recover unsaved work$"
shot question
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
xdotool key alt+r
wait_gone "^Recover unsaved work$"
wait_window "^Pictavo - grey.bmp"
MAIN="$WINDOW"
shot recovered
WINDOW="$MAIN"
before=$(stat -c %Y.%s "$picture")
xdotool windowfocus --sync "$MAIN" 2>/dev/null || true
xdotool key ctrl+s
for _ in $(seq 50); do [ "$(stat -c %Y.%s "$picture")" != "$before" ] && break; sleep 0.1; done
sleep 0.5
cp "$picture" "$ARTIFACTS/saved.bmp"
expect "the saved pixel" "$(file_pixel "$picture" 100 75)" "155,155,155"
sleep 1.5
compgen -G "$COPIES/*.png" >/dev/null && fail "a copy is left after Save"

# Discard.
invert
wait_for_copy
kill -9 "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
start_app
wait_window "^Recover unsaved work$"
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
xdotool key alt+d
wait_gone "^Recover unsaved work$"
sleep 0.5
compgen -G "$COPIES/*.png" >/dev/null && fail "the copy is left after Discard"
compgen -G "$COPIES/*.txt" >/dev/null && fail "the description is left after Discard"
expect "the file after Discard" "$(file_pixel "$picture" 100 75)" "155,155,155"

# Two at once: the first keeps a copy; the second is not offered it.
kill "$APP_PID" 2>/dev/null || true
wait "$APP_PID" 2>/dev/null || true
start_app "$picture"
wait_window "^Pictavo - grey.bmp"
MAIN="$WINDOW"
invert
wait_for_copy
FIRST_COPY="$(ls "$COPIES"/*.png)"
XDG_RUNTIME_DIR="$WORK" XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/state" QT_QPA_PLATFORM=xcb \
  "$PROGRAM_DIR/pictavo" >"$ARTIFACTS/second.log" 2>&1 &
SECOND=$!
sleep 4
shot two_running
kill -0 "$SECOND" 2>/dev/null || fail "the second Pictavo did not start"
[ -z "$(xdotool search --onlyvisible --name "^Recover unsaved work$" 2>/dev/null || true)" ] ||
  fail "the second Pictavo offers the first one's copy"
[ -e "$FIRST_COPY" ] || fail "the running Pictavo's copy is gone"
kill "$SECOND" 2>/dev/null || true
wait "$SECOND" 2>/dev/null || true

# A broken folder.
kill -9 "$APP_PID" 2>/dev/null || true
wait "$APP_PID" 2>/dev/null || true
rm -f "$COPIES"/*
broken="pictavo-91-1 pictavo-92-1 pictavo-93-1"
for id in $broken; do convert -size 40x30 'xc:rgb(200,20,20)' "PNG32:$COPIES/$id.png"; done
ln -s /dev/zero "$COPIES/pictavo-91-1.txt"
mkfifo "$COPIES/pictavo-92-1.txt"
start_app
wait_window "^Recover unsaved work$"
shot broken_folder
[ "$(xdotool search --onlyvisible --name "^Recover unsaved work$" | wc -l)" = 1 ] || fail "more than one question"
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
xdotool key alt+l
wait_gone "^Recover unsaved work$"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after the list"
for id in $broken; do [ -f "$COPIES/$id.png" ] || fail "Later lost $id"; done
echo "recovery: passed"
