# Shared by the end-to-end scripts: a private X server, the real program, screenshots.
# Needs PICTAVO_BIN (folder of the built programs) and PICTAVO_ARTIFACTS.
set -euo pipefail

E2E_NAME="${E2E_NAME:-$(basename "$0" .sh)}"
ARTIFACTS="${PICTAVO_ARTIFACTS:-/tmp/pictavo-e2e}/$E2E_NAME"
WORK="$(mktemp -d)"
mkdir -p "$ARTIFACTS"
XVFB_PID=""
APP_PID=""
WM_PID=""

# Waits for the server to be gone, so that the next test never meets it half shut down.
stop_x() {
  [ -n "$XVFB_PID" ] || return 0
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
}

cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  stop_x
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts Xvfb on a free display from :100 to :199 and exports DISPLAY. Tests run in
# parallel, so each starts its search at a random number, and a display counts as ours only
# once its lock names our server and a client can connect: a server that is still shutting
# down on the same number may remove its socket after ours is up. -noreset: by default the
# server resets when its last client leaves (our own check), refusing whoever connects next.
start_x() {
  local first=$((RANDOM % 100)) i n
  for i in $(seq 0 99); do
    n=$((100 + (first + i) % 100))
    if [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; then continue; fi
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do
      kill -0 "$XVFB_PID" 2>/dev/null || break
      if [ "$(tr -d ' \n' 2>/dev/null < "/tmp/.X$n-lock")" = "$XVFB_PID" ] && [ -e "/tmp/.X11-unix/X$n" ]; then
        sleep 0.3
        if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
          export DISPLAY=":$n"
          return 0
        fi
        break
      fi
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
  done
  fail "no free display between :100 and :199"
}

# Starts a window manager on the display, for tests of what depends on one (focus given
# back after a message box, windows moved by their frames).
start_wm() {
  openbox --sm-disable >"$ARTIFACTS/openbox.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    sleep 0.1
  done
  fail "the window manager did not start"
}

# Runs the program from a copy of the built folder, so the test's filters and pictures
# never touch the build; PROGRAM_DIR is that copy.
# A display lost to a parallel test before the program connected is replaced once.
start_app() {
  PROGRAM_DIR="$WORK/program"
  mkdir -p "$PROGRAM_DIR"
  cp -r "$PICTAVO_BIN"/. "$PROGRAM_DIR"/
  local attempt
  for attempt in 1 2 3; do
    XDG_RUNTIME_DIR="$WORK" XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="${XDG_STATE_HOME_FOR_TEST:-$WORK/state}" QT_QPA_PLATFORM=xcb "$PROGRAM_DIR/pictavo" "$@" >"$ARTIFACTS/program.log" 2>&1 &
    APP_PID=$!
    sleep 0.3
    if kill -0 "$APP_PID" 2>/dev/null || ! grep -q "could not connect to display" "$ARTIFACTS/program.log"; then
      break
    fi
    echo "display $DISPLAY was lost; starting another" >&2
    stop_x
    start_x
  done
  wait_window "^Pictavo"
}

# Waits for a window whose name matches and stores its id in WINDOW.
wait_window() {
  for _ in $(seq 100); do
    WINDOW="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)"
    [ -n "$WINDOW" ] && { sleep 0.5; return 0; }
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended early"
    sleep 0.1
  done
  fail "no window named $1"
}

shot() { import -window root "$ARTIFACTS/$1.png"; }

# Opens a menu of the main window by its key (Alt and the menu's underlined letter: f File,
# e Edit, i Image, v View, s Select, t Filters, b Blending Tools, w Window, h Help). The
# menu opens with its first item chosen.
open_menu() {
  xdotool windowfocus --sync "$MAIN" 2>/dev/null || true
  xdotool key "alt+$1"
  sleep 0.5
}

# Opens a menu by its key and picks its item number n (1 is the first; greyed items are
# passed over).
menu_item() {  # letter, n
  open_menu "$1"
  local i
  for ((i = 1; i < $2; i++)); do xdotool key Down; done
  xdotool key Return
}

# Moves to a point of a window (relative to its top-left corner) and clicks.
click_in() {  # window, x, y
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
  sleep 0.3
}

# The colour of one pixel of a screenshot as "r,g,b".
pixel() {
  convert "$ARTIFACTS/$1.png" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# Number of distinct colours in a region WxH+X+Y of a screenshot.
colours_in() { convert "$ARTIFACTS/$1.png" -crop "$2" +repage -unique-colors -format '%w' info:; }

# Waits until no visible window matches the name.
wait_gone() {
  for _ in $(seq 100); do
    [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)" ] && { sleep 0.3; return 0; }
    sleep 0.1
  done
  fail "window $1 did not close"
}

expect() {  # what, actual, expected
  [ "$2" = "$3" ] || fail "$1 is $2, expected $3"
}

# The colour of one pixel of a picture file as "r,g,b".
file_pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r+0.5)],%[fx:int(255*p{'"$2"','"$3"'}.g+0.5)],%[fx:int(255*p{'"$2"','"$3"'}.b+0.5)]' info:
}
