#!/usr/bin/env bash
# populate.sh DEST_SIMROOT PATCH_BIN_PATH
#
# Makes an existing demo simulator folder ready for the upgrade installer:
# places the Upgrade v1 fixture gauge of every catalogue row (in the aircraft's
# "panel" folder, or directly in "Gauges" for the night panels), the patch
# packages, and the stand-in patching program as "VantorUpgrade/patch.bin".
# Running it again gives the same folder: files are (re)placed, nothing else
# is touched, and backups (".upg1", "aircraft.upg1") are left where they are.
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 DEST_SIMROOT PATCH_BIN_PATH" >&2
  exit 2
fi
dest=$1
patch_bin=$2
fixtures=$(cd "$(dirname "$0")/../../tests/fixtures/gauges" && pwd)

[[ -d $dest ]] || { echo "$0: $dest is not a folder" >&2; exit 1; }
[[ -f $patch_bin ]] || { echo "$0: $patch_bin is not a file" >&2; exit 1; }

# The catalogue: folder below the root, gauge name, 1 when the gauge lies
# directly in the folder (night panels), 0 when in its "panel" subfolder.
rows=(
  "Aircraft/Tessary Zel A318|A318CFM_Tessary|0"
  "Aircraft/Tessary Zel A319|A319CFM_Tessary|0"
  "Aircraft/Tessary Zel A319IAE|A319IAE_Tessary|0"
  "Aircraft/Tessary Zel A319CJ|A319IAE_Tessary|0"
  "Aircraft/Tessary Zel A320|A320CFM_Tessary|0"
  "Aircraft/Tessary Zel A320IAE|A320IAE_Tessary|0"
  "Aircraft/Tessary Zel A321|A321CFM_Tessary|0"
  "Aircraft/Tessary Zel A321IAE|A321IAE_Tessary|0"
  "Gauges|A318_Night|1"
  "Gauges|A320NightPanel_Tessary|1"
)

for row in "${rows[@]}"; do
  IFS='|' read -r folder gauge in_gauges <<<"$row"
  target="$dest/$folder"
  [[ $in_gauges == 1 ]] || target="$target/panel"
  mkdir -p "$target"
  install -m 644 "$fixtures/v1/$gauge.gau" "$target/$gauge.gau"
done

mkdir -p "$dest/VantorUpgrade"
install -m 644 "$fixtures"/packages/*.pak2 "$dest/VantorUpgrade/"
install -m 755 "$patch_bin" "$dest/VantorUpgrade/patch.bin"
