#!/usr/bin/env bash
# Installs everything into a scratch folder and has the installed command-line tool read and
# write pictures that need its codec library: a missing install rule shows here.
set -euo pipefail
build="$1"
source="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
tool="$prefix/bin/pictavo-filter"
"$tool" run "$prefix/lib/pictavo/Filters/Invert.fil" "$source/resources/icons/pictavo.png" "$prefix/out.jpg"
[ "$(head -c 3 "$prefix/out.jpg" | od -An -tx1 | tr -d ' ')" = ffd8ff ] || { echo "FAIL: out.jpg is no JPEG" >&2; exit 1; }
echo "the installed tool read a PNG and wrote a JPEG"
