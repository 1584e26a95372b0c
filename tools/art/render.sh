#!/usr/bin/env bash
# Renders the configurator's pictures and icon from their vector sources
# (tools/art/svg/*.svg) into fleetpanel/res/, where they are committed, so a
# plain build needs no image tools.
#
#   tools/art/render.sh            # writes fleetpanel/res/*.bmp and *.ico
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

# picture: SVG source -> 24-bit Windows bitmap of the size the SVG gives
bitmap() {
  local name=$1 out=$2
  rsvg-convert "$svg/$name.svg" -o "$work/$name.png"
  "${im[@]}" "$work/$name.png" -background white -alpha remove -alpha off -type TrueColor "BMP3:$res/$out"
  echo "  $out  $("${im[@]}" "$res/$out" -format '%wx%h' info:)"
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
# Load manager: header banner 145 and each type's top and side views
# (146-149, 156-161), drawn so that the cabin zones and holds lie under the
# dialog's gauges.
bitmap loadmanager-header loadmanager-header.bmp
for type in a318 a319 a320 a321 acj; do
  bitmap "loadmanager-$type-top" "loadmanager-$type-top.bmp"
  bitmap "loadmanager-$type-side" "loadmanager-$type-side.bmp"
done

# Application icon 135, in the sizes Windows asks for.
sizes=(16 24 32 48 256)
icons=()
for s in "${sizes[@]}"; do
  rsvg-convert -w "$s" -h "$s" "$svg/app-icon.svg" -o "$work/icon-$s.png"
  icons+=("$work/icon-$s.png")
done
"${im[@]}" "${icons[@]}" "$res/fleetpanel.ico"
echo "  fleetpanel.ico  ${sizes[*]}"
