# Helpers of the painting-tool scripts, sourced after lib.sh: the places of the toolbox and
# the picture found on a screenshot, and mouse strokes.

# Starts the program on a white 400 x 300 picture, $picture (a 24-bit BMP), and finds the
# layout.
open_white_picture() {
  start_x
  picture="$WORK/picture.bmp"
  convert -size 400x300 xc:white "BMP3:$picture"
  start_app "$picture"
  wait_window "^Pictavo - picture.bmp$"
  shot opened
  find_layout opened
}

# From a screenshot of the freshly opened white picture: TOOLBOX_X/Y (its top-left corner,
# found from its light grey body under the 17-pixel title strip) and PICTURE_X/Y (the
# picture's top-left corner on the screen).
find_layout() {
  local x y rest
  read -r x y rest < <(convert "$ARTIFACTS/$1.png" -crop 400x700+0+0 +repage -fill black \
    +opaque 'rgb(224,224,224)' -trim -format '%X %Y %w %h\n' info: | tr -d '+')
  TOOLBOX_X=$x
  TOOLBOX_Y=$((y - 17))
  read -r x y rest < <(convert "$ARTIFACTS/$1.png" -crop 1000x1024+250+0 +repage -fill black \
    +opaque white -trim -format '%X %Y %w %h\n' info: | tr -d '+')
  PICTURE_X=$((x + 250))
  PICTURE_Y=$y
  echo "toolbox at $TOOLBOX_X,$TOOLBOX_Y; picture at $PICTURE_X,$PICTURE_Y ($rest)"
}

# Clicks a tool button: 0 zoom in, 1 zoom out, 2 move, 3 spray, 4 eraser, 5 marking,
# 6 colour picker.
choose_tool() {
  local at=("48 24" "88 24" "8 64" "48 64" "88 64" "8 104" "88 104") dx dy
  read -r dx dy <<<"${at[$1]}"
  local width=41
  [ "$1" -eq 5 ] && width=81
  xdotool mousemove $((TOOLBOX_X + dx + width / 2)) $((TOOLBOX_Y + dy + 20)) click 1
  sleep 0.5
}

# A left-button drag across the picture from picture pixel (x1, y) to (x2, y), rows
# counted from the top, with a mouse event every 10 pixels.
drag_across() {
  local x1=$1 x2=$2 y=$3 x
  xdotool mousemove $((PICTURE_X + x1)) $((PICTURE_Y + y)) mousedown 1
  for x in $(seq $((x1 + 10)) 10 "$x2"); do
    xdotool mousemove $((PICTURE_X + x)) $((PICTURE_Y + y))
    sleep 0.02
  done
  xdotool mouseup 1
  sleep 0.5
}

# File > Save through its shortcut; waits until the file has been rewritten.
save_and_wait() {
  local file=$1 before
  before=$(stat -c %Y.%s "$file")
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
  xdotool key ctrl+s
  for _ in $(seq 50); do
    [ "$(stat -c %Y.%s "$file")" != "$before" ] && { sleep 0.3; return 0; }
    sleep 0.1
  done
  fail "$file was not saved"
}

# The red channel of one pixel of a picture file (x, y from the top).
file_red() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)]" info:; }
