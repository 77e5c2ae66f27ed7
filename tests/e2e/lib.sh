# Shared by the end-to-end scripts: a private X server, the real program, screenshots.
# Needs PICTAVO_BIN (folder of the built programs) and PICTAVO_ARTIFACTS.
set -euo pipefail

E2E_NAME="${E2E_NAME:-$(basename "$0" .sh)}"
ARTIFACTS="${PICTAVO_ARTIFACTS:-/tmp/pictavo-e2e}/$E2E_NAME"
WORK="$(mktemp -d)"
mkdir -p "$ARTIFACTS"
XVFB_PID=""
APP_PID=""

cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts Xvfb on a free display and exports DISPLAY.
start_x() {
  local fdfile="$WORK/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 50); do [ -s "$fdfile" ] && break; sleep 0.1; done
  [ -s "$fdfile" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$fdfile")"
}

# Runs the program from a copy of the built folder, so the test's filters and pictures
# never touch the build; PROGRAM_DIR is that copy.
start_app() {
  PROGRAM_DIR="$WORK/program"
  mkdir -p "$PROGRAM_DIR"
  cp -r "$PICTAVO_BIN"/. "$PROGRAM_DIR"/
  XDG_RUNTIME_DIR="$WORK" QT_QPA_PLATFORM=xcb "$PROGRAM_DIR/pictavo" "$@" >"$ARTIFACTS/program.log" 2>&1 &
  APP_PID=$!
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

# The colour of one pixel of a screenshot as "r,g,b".
pixel() {
  convert "$ARTIFACTS/$1.png" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# Number of distinct colours in a region WxH+X+Y of a screenshot.
colours_in() { convert "$ARTIFACTS/$1.png" -crop "$2" +repage -unique-colors -format '%w' info:; }
