#!/usr/bin/env bash
# Builds the Debian package and checks it as a user meets it: the validators pass on what it
# installs; unpacked into a scratch root, its command-line tool runs a shipped filter by
# name; installed with apt, `pictavo` starts from the PATH and a user with a home folder
# creates a filter that lands in that user's data folder. The installing and the user happen
# in a throwaway root (tests/package/throwaway_root.sh), so the machine running the tests is
# left as it was; where none can be made the stage is skipped, except under CI=true, where that
# fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if [ "${PICTAVO_THROWAWAY_ROOT:-}" != 1 ]; then
  if ! why="$("$root/tests/package/throwaway_root.sh" true 2>&1)"; then
    if [ "${CI:-}" = true ]; then
      echo "FAIL: the package stage needs a throwaway root, and none can be made here: $why" >&2
      exit 1
    fi
    echo "== skipped: the package stage needs a throwaway root, and none can be made here: $why =="
    exit 0
  fi
  exec "$root/tests/package/throwaway_root.sh" "$0" "$@"
fi
export PICTAVO_ARTIFACTS="${PICTAVO_ARTIFACTS:-${BUILD_DIR:-$root/build}/e2e-artifacts}"
E2E_NAME=installed_package
source "$root/tests/e2e/lib.sh"

# Root here, in the throwaway root: what is installed and the user added go with it.
SUDO=""
PICTAVO_BIN_DIR="${BUILD_DIR:-$root/build}/bin"
USER_NAME=pictavo-tester
finish() {
  cleanup
  pkill -KILL -u "$USER_NAME" 2>/dev/null || true
}
trap finish EXIT

deb="$(PACKAGE_DIR="$WORK/package" "$root/scripts/package" 2>"$ARTIFACTS/package.log" | tail -n1)" ||
  { cat "$ARTIFACTS/package.log" >&2; fail "scripts/package failed"; }
echo "package: $deb"

# What the package installs, validated where it lies.
unpacked="$WORK/unpacked"
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/io.github.pictavo.Pictavo.metainfo.xml
lintian_ok=1
lintian --fail-on error "$deb" >"$ARTIFACTS/lintian.txt" 2>&1 || lintian_ok=""
grep -v "running with root privileges" "$ARTIFACTS/lintian.txt" || true
[ -n "$lintian_ok" ] || fail "lintian reports errors"
for size in 48x48 64x64 128x128 256x256; do
  [ -f "$unpacked/usr/share/icons/hicolor/$size/apps/pictavo.png" ] || fail "no $size icon"
done
[ -f "$unpacked/usr/share/icons/hicolor/scalable/apps/pictavo.svg" ] || fail "no scalable icon"

# The unpacked tool, run from elsewhere, finds the shipped filters beside itself.
"$unpacked/usr/bin/pictavo-filter" --version | grep -q "^pictavo-filter " || fail "no version"
(cd "$WORK" && "$unpacked/usr/bin/pictavo-filter" run Invert "$root/resources/icons/pictavo.png" unpacked.png)
(cd "$WORK" && "$PICTAVO_BIN_DIR/pictavo-filter" run "$PICTAVO_BIN_DIR/Filters/Invert.fil" \
   "$root/resources/icons/pictavo.png" built.png)
cmp "$WORK/unpacked.png" "$WORK/built.png" || fail "the unpacked tool's Invert differs from the built one's"

# Installed for real, started from the PATH by a user of the machine.
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
[ "$(command -v pictavo)" = /usr/bin/pictavo ] || fail "pictavo is not on the PATH"
# What a file manager reads to open a .flt: its type, then the entry that opens that type.
grep -qx "text/x-pictavo-filter:\*.flt" <(cut -d: -f2- /usr/share/mime/globs2) || fail "no file type for .flt"
creater_entry=io.github.pictavo.Pictavo.FilterCreater.desktop
grep -q "^text/x-pictavo-filter=.*$creater_entry" /usr/share/applications/mimeinfo.cache ||
  fail "no desktop entry opens text/x-pictavo-filter"
id "$USER_NAME" >/dev/null 2>&1 || $SUDO useradd --create-home --shell /bin/bash "$USER_NAME"
home="$(getent passwd "$USER_NAME" | cut -d: -f6)"
$SUDO install -o "$USER_NAME" -m 644 /dev/stdin "$home/Warm.flt" <<'SOURCE'
Main ()
{
   red = red + 20;
};
SOURCE
$SUDO rm -rf "$home/.local/share/Pictavo"

start_x
start_wm
# The entry's own command with the file in place of %f, as the file manager runs it.
read -r -a command <<<"$(sed -n 's/^Exec=//p' "/usr/share/applications/$creater_entry")"
command=("${command[@]/\%f/$home/Warm.flt}")
[ "${command[*]}" = "pictavo --edit-filter $home/Warm.flt" ] || fail "the entry runs ${command[*]}"
$SUDO runuser -u "$USER_NAME" -- env -i DISPLAY="$DISPLAY" HOME="$home" PATH=/usr/bin:/bin \
  QT_QPA_PLATFORM=xcb "${command[@]}" >"$ARTIFACTS/program.log" 2>&1 &
APP_PID=$!
wait_window "^Filter Creater$"
CREATER="$WINDOW"
shot creater_opened
# The name field holds the file's name; Enter there is Create.
xdotool windowfocus --sync "$CREATER" 2>/dev/null || true
click_in "$CREATER" 300 50
xdotool key Return
wait_window "^Done$"
shot created
xdotool key Return
library="$home/.local/share/Pictavo"
[ -f "$library/Filters/Warm.fil" ] || fail "the filter is not in $library/Filters"
grep -q '"Warm.fil"' "$library/Filters.ini" || fail "Filters.ini does not list the filter"
[ "$(stat -c %U "$library/Filters/Warm.fil")" = "$USER_NAME" ] || fail "the filter is not the user's"
[ ! -e /usr/lib/pictavo/Filters/Warm.fil ] || fail "the filter went into the shipped library"
echo "the installed program created Warm in $library"
