#!/usr/bin/env bash
# The canvas as a person uses it: a fast spray stroke (one jump of the pointer) is a solid
# line, Ctrl+wheel zooms about the pointer, and the status bar reads the pixel under it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/tools_lib.sh"

open_white_picture

choose_tool 3
# Press, then one single pointer event 300 pixels on: the stroke must still be a line.
xdotool mousemove $((PICTURE_X + 50)) $((PICTURE_Y + 150)) mousedown 1
sleep 0.2
xdotool mousemove $((PICTURE_X + 350)) $((PICTURE_Y + 150))
sleep 0.2
xdotool mouseup 1
sleep 0.5
xdotool mousemove $((PICTURE_X + 200)) $((PICTURE_Y + 150))
sleep 0.5
shot fast_stroke
for x in 60 100 150 200 250 300 340; do
  r=$(pixel fast_stroke $((PICTURE_X + x)) $((PICTURE_Y + 150)) | cut -d, -f1)
  [ "$r" -lt 100 ] || fail "gap in the fast stroke at $x: $(pixel fast_stroke $((PICTURE_X + x)) $((PICTURE_Y + 150)))"
done
expect "above the stroke" "$(pixel fast_stroke $((PICTURE_X + 200)) $((PICTURE_Y + 60)))" "255,255,255"
# Below the picture, the status bar carries text (zoom, size, position, colour).
[ "$(colours_in fast_stroke 1280x20+0+1000)" -gt 2 ] || fail "no status bar text at the bottom"

# Ctrl+wheel up over the stroke's middle: zoom 2 about the pointer. The pointer stays on the
# stroke, which is now twice as thick around it: 25 pixels below was near white, now it is grey.
r=$(pixel fast_stroke $((PICTURE_X + 200)) $((PICTURE_Y + 175)) | cut -d, -f1)
[ "$r" -gt 220 ] || fail "25 below the stroke is already painted before the zoom: $r"
xdotool keydown ctrl click 4 keyup ctrl
sleep 0.8
shot zoomed
r=$(pixel zoomed $((PICTURE_X + 200)) $((PICTURE_Y + 150)) | cut -d, -f1)
[ "$r" -lt 100 ] || fail "the pointer is no longer on the stroke after the zoom"
r=$(pixel zoomed $((PICTURE_X + 200)) $((PICTURE_Y + 175)) | cut -d, -f1)
[ "$r" -lt 160 ] || fail "the stroke did not grow about the pointer: $(pixel zoomed $((PICTURE_X + 200)) $((PICTURE_Y + 175)))"
# Twice as large about the pointer: the picture now reaches 200 pixels left of its old edge.
expect "left of the old picture edge" "$(pixel zoomed $((PICTURE_X - 3)) $((PICTURE_Y + 20)))" "255,255,255"

# Ctrl+wheel down goes back to where it was.
xdotool keydown ctrl click 5 keyup ctrl
sleep 0.8
shot zoomed_back
expect "the picture edge after zooming back" "$(pixel zoomed_back $((PICTURE_X - 3)) $((PICTURE_Y + 20)))" \
  "$(pixel opened $((PICTURE_X - 3)) $((PICTURE_Y + 20)))"
echo "canvas view: passed"
