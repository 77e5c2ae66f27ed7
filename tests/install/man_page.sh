#!/usr/bin/env bash
# Installs the manual into a scratch folder and reads pictavo-filter's page from there.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --component manual >/dev/null
page="$prefix/share/man/man1/pictavo-filter.1"
[ -f "$page" ] || { echo "FAIL: no manual page at $page" >&2; exit 1; }
command -v man >/dev/null || { echo "man is not installed; the page was installed"; exit 0; }
text="$(LC_ALL=C MANWIDTH=80 man --warnings -l "$page" 2>"$prefix/warnings")"
if [ -s "$prefix/warnings" ]; then cat "$prefix/warnings" >&2; echo "FAIL: the page has mistakes" >&2; exit 1; fi
for words in "pictavo-filter - compile and run" "--out-dir" "--format" "--force" "EXIT STATUS"; do
  grep -qF -- "$words" <<<"$text" || { echo "FAIL: the page lacks \"$words\"" >&2; exit 1; }
done
