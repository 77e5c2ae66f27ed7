#!/usr/bin/env bash
# The real program starts in an X server: its window shows the menu bar, the theme
# colour and the toolbox.
source "$(dirname "$0")/lib.sh"

start_x
start_app
shot main

[ "$(xdotool getwindowname "$WINDOW")" = "Pictavo" ] || fail "caption is $(xdotool getwindowname "$WINDOW")"
# The option strip under the menu bar is the theme orange (247, 147, 48).
[ "$(pixel main 600 35)" = "247,147,48" ] || fail "no theme colour in the option strip: $(pixel main 600 35)"
# The canvas is grey.
[ "$(pixel main 900 600)" = "128,128,128" ] || fail "the canvas is not grey: $(pixel main 900 600)"
# The menu bar holds text (many colours), the toolbox its light grey body.
[ "$(colours_in main 400x18+0+0)" -gt 10 ] || fail "no menu captions"
[ "$(pixel main 70 350)" = "224,224,224" ] || fail "no toolbox at its place: $(pixel main 70 350)"
echo "start: passed"
