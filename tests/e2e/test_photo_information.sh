#!/usr/bin/env bash
# A photograph tagged by exiftool (camera, date, exposure, GPS, author, copyright, XMP
# creator, IPTC city and by-line) goes through `pictavo-filter run` and keeps every tag:
# exiftool -j of input and output agree except on what describes the file itself. With
# --strip-location the GPS and the city are gone and the rest stays. Skipped without exiftool.
set -euo pipefail
E2E_NAME=test_photo_information
source "$(dirname "$0")/lib.sh"
command -v exiftool >/dev/null || { echo "SKIP: exiftool is not installed"; exit 0; }
command -v convert >/dev/null || { echo "SKIP: ImageMagick is not installed"; exit 0; }

convert -size 48x32 gradient:red-blue "$WORK/in.jpg"
exiftool -q -overwrite_original -Make=Pictacam -Model="Model Seven" -DateTimeOriginal="2024:05:17 10:42:07" \
  -ExposureTime=1/250 -FNumber=2.8 -FocalLength=50 -Artist="A. Photographer" -Copyright="(c) A. Photographer" \
  -GPSLatitude=48.8584 -GPSLatitudeRef=N -GPSLongitude=2.2945 -GPSLongitudeRef=E \
  -XMP-dc:Creator="A. Photographer" -IPTC:City=Paris -IPTC:By-line="A. Photographer" "$WORK/in.jpg"

"$PICTAVO_BIN/pictavo-filter" run "$PICTAVO_BIN/Filters/Invert.fil" "$WORK/in.jpg" "$WORK/out.jpg"
"$PICTAVO_BIN/pictavo-filter" run "$PICTAVO_BIN/Filters/Invert.fil" "$WORK/in.jpg" "$WORK/nowhere.jpg" --strip-location

# The tags as exiftool reads them, one a line, without those about the file itself and
# without the IPTC digest, which exiftool itself keeps up to date.
tags() {
  exiftool -j -G1 -n -EXIF:all -XMP:all -IPTC:all "$1" | tr -d '\r' | grep -v -E '"SourceFile"|CurrentIPTCDigest' \
    | sed -e 's/,$//' | sort
}
tags "$WORK/in.jpg" > "$ARTIFACTS/in.tags"
tags "$WORK/out.jpg" > "$ARTIFACTS/out.tags"
diff "$ARTIFACTS/in.tags" "$ARTIFACTS/out.tags" || fail "the run changed the tags (see $ARTIFACTS)"
grep -q '"IFD0:Make": "Pictacam"' "$ARTIFACTS/out.tags" || fail "no camera in the output"
grep -q 'GPSLatitude' "$ARTIFACTS/out.tags" || fail "no location in the output"

tags "$WORK/nowhere.jpg" > "$ARTIFACTS/nowhere.tags"
grep -q 'GPS' "$ARTIFACTS/nowhere.tags" && fail "--strip-location left a GPS tag"
grep -q 'City' "$ARTIFACTS/nowhere.tags" && fail "--strip-location left the city"
grep -q '"IFD0:Model": "Model Seven"' "$ARTIFACTS/nowhere.tags" || fail "--strip-location took the camera"
echo "PASS"
