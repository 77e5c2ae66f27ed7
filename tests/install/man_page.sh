#!/usr/bin/env bash
# Installs the manual into a scratch folder and reads both programs' pages from there.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --component manual >/dev/null
check_page() {
  local page="$prefix/share/man/man1/$1.1.gz"
  shift
  [ -f "$page" ] || { echo "FAIL: no manual page at $page" >&2; exit 1; }
  command -v man >/dev/null || { echo "man is not installed; the page was installed"; return 0; }
  local text
  text="$(LC_ALL=C MANWIDTH=80 man --warnings -l "$page" 2>"$prefix/warnings")"
  if [ -s "$prefix/warnings" ]; then cat "$prefix/warnings" >&2; echo "FAIL: $page has mistakes" >&2; exit 1; fi
  for words in "$@"; do
    grep -qF -- "$words" <<<"$text" || { echo "FAIL: $page lacks \"$words\"" >&2; exit 1; }
  done
}
check_page pictavo-filter "pictavo-filter - compile and run" "--out-dir" "--format" "--force" "EXIT STATUS"
check_page pictavo "pictavo - paint program" "--edit-filter" ".local/share/Pictavo/Filters"
