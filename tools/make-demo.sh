#!/usr/bin/env bash
# Creates a demo FS2004 simulator folder with the eight aircraft variants of
# the add-on, for trying the programs without a simulator.
#
#   tools/make-demo.sh DEST [PATCH_BIN]
#
# Existing files are left alone, so the user's changes to a demo folder
# survive; delete DEST to start over. PATCH_BIN is the stand-in patching
# program to place in VantorUpgrade (optional).
set -euo pipefail

dest=${1:?usage: make-demo.sh DEST [PATCH_BIN]}
patch_bin=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)

mkdir -p "$dest/Gauges" "$dest/Tessary/Vantor" "$dest/VantorUpgrade" "$dest/Aircraft"

# folder | title | engine | empty weight (lb) | station 4 | station 5 | station 2 | station 3
variants=(
  "Tessary Zel A318|A318-100 CFM56-5B|CFM56-5B9|86650.0|1322|12566|1200|1650"
  "Tessary Zel A319|A319-100 CFM56-5A|CFM56-5A5|89200.0|1984|14884|2200|2800"
  "Tessary Zel A319IAE|A319-100 V2524-A5|V2524-A5|89600.0|1984|14884|2200|2800"
  "Tessary Zel A319CJ|A319CJ Corporate Jet|CFM56-5B7|91300.0|661|3307|1100|900"
  "Tessary Zel A320|A320-200 CFM56-5B4|CFM56-5B4|93100.0|1984|19183|3300|4200"
  "Tessary Zel A320IAE|A320-200 V2527-A5|V2527-A5|93500.0|1984|19183|3300|4200"
  "Tessary Zel A321|A321-200 CFM56-5B3|CFM56-5B3|106600.0|1984|25795|4400|4400"
  "Tessary Zel A321IAE|A321-200 V2533-A5|V2533-A5|107100.0|1984|25795|4400|4400"
)

for row in "${variants[@]}"; do
  IFS='|' read -r folder title engine empty s4 s5 s2 s3 <<<"$row"
  dir="$dest/Aircraft/$folder"
  mkdir -p "$dir/panel"
  [ -e "$dir/Aircraft.cfg" ] && continue
  "$here/demo/aircraft-cfg.sh" "$folder" "$title" "$engine" "$empty" "$s4" "$s5" "$s2" "$s3" >"$dir/Aircraft.cfg"
  cat >"$dir/panel/panel.cfg" <<PANEL
[Window Titles]
Window00=Main Panel

[Window00]
file=panel.bmp
size_mm=1024
PANEL
done

# Upgrade material (gauges, packages, patching program), placed once so that
# an upgrade tried on the demo folder is not undone by the next run.
if [ -n "$patch_bin" ] && [ ! -e "$dest/VantorUpgrade/patch.bin" ]; then
  "$root/gaugepatcher/demo/populate.sh" "$dest" "$patch_bin"
fi

echo "Demo simulator folder ready: $dest"
