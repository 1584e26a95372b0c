#!/usr/bin/env bash
# Renders the configurator's pictures and icon from their vector sources
# (tools/art/svg/*.svg) into fleetpanel/res/, and the installer's icon into
# gaugepatcher/res/, where they are committed, so a plain build needs no image
# tools.
#
#   tools/art/render.sh            # writes fleetpanel/res/*.bmp, *.ico and gaugepatcher/res/*.ico
#
# Needs rsvg-convert (Debian package librsvg2-bin) and ImageMagick
# (imagemagick; `magick`, or the real /usr/bin/convert).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
svg="$here/svg"
res="$root/fleetpanel/res"

command -v rsvg-convert >/dev/null || { echo "render.sh: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2; exit 1; }
if command -v magick >/dev/null; then
  im=(magick)
elif /usr/bin/convert -version 2>/dev/null | grep -q ImageMagick; then
  im=(/usr/bin/convert)
else
  echo "render.sh: ImageMagick is missing (apt-get install imagemagick)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# picture: SVG source -> Windows bitmap of the size the SVG gives, stored with
# a palette of at most 256 colours and run-length encoded (a seventh of the
# 24-bit size for our flat artwork). The palette is chosen without dithering;
# the script refuses a picture that the palette would visibly change.
bitmap() {
  local name=$1 out=$2
  rsvg-convert "$svg/$name.svg" -o "$work/$name.png"
  "${im[@]}" "$work/$name.png" -background white -alpha remove -alpha off -type TrueColor "$work/$name-full.png"
  "${im[@]}" "$work/$name-full.png" -dither None -colors 256 -type Palette -compress RLE "BMP3:$res/$out"
  local error
  # compare exits 1 when the pictures differ at all; its figure decides.
  error=$(compare -metric RMSE "$work/$name-full.png" "$res/$out" null: 2>&1 || true)
  error=$(printf '%s' "$error" | sed -E 's/.*\((.*)\).*/\1/')
  if awk -v e="$error" 'BEGIN {exit !(e > 0.01)}'; then
    echo "render.sh: $out differs from its source by $error (RMSE) with 256 colours" >&2
    exit 1
  fi
  echo "  $out  $("${im[@]}" "$res/$out" -format '%wx%h' info:)  (difference $error)"
}

echo "Rendering into $res:"
# Main-menu banners: bitmaps 132, 134, 138, 162.
bitmap banner-configuration menu-configuration.bmp
bitmap banner-loadmanager menu-loadmanager.bmp
bitmap banner-fuelplanner menu-fuelplanner.bmp
bitmap banner-keyconfig menu-keyconfig.bmp
# Aircraft selector: bitmaps 151 to 155.
bitmap aircraft-a318 aircraft-a318.bmp
bitmap aircraft-a319 aircraft-a319.bmp
bitmap aircraft-a320 aircraft-a320.bmp
bitmap aircraft-a321 aircraft-a321.bmp
bitmap aircraft-acj aircraft-acj.bmp
# Configuration window: its banner, bitmap 102.
bitmap configuration-banner configuration-banner.bmp
# Load manager: header banner 145 and each type's top and side views
# (146-149, 156-161), drawn so that the cabin zones and holds lie under the
# dialog's gauges.
bitmap loadmanager-header loadmanager-header.bmp
for type in a318 a319 a320 a321 acj; do
  bitmap "loadmanager-$type-top" "loadmanager-$type-top.bmp"
  bitmap "loadmanager-$type-side" "loadmanager-$type-side.bmp"
done

# icon: SVG source -> Windows icon in the sizes Windows asks for
icon() {
  local name=$1 out=$2
  local sizes=(16 24 32 48 256) icons=() s
  for s in "${sizes[@]}"; do
    rsvg-convert -w "$s" -h "$s" "$svg/$name.svg" -o "$work/$name-$s.png"
    icons+=("$work/$name-$s.png")
  done
  "${im[@]}" "${icons[@]}" "$out"
  echo "  $(basename "$out")  ${sizes[*]}"
}

# Application icon 135.
icon app-icon "$res/fleetpanel.ico"
# The installer's program icon.
echo "Rendering into $root/gaugepatcher/res:"
icon installer-icon "$root/gaugepatcher/res/gaugepatcher.ico"
