#!/usr/bin/env bash
# Builds the programs, creates the demo simulator folder (demo/) when it is
# missing, and runs the configurator on it.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh

cmake --preset linux >/dev/null
cmake --build --preset linux >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows >/dev/null

tools/make-demo.sh "$PWD/demo"

cli=build/linux/cli/fleetcli
echo
echo "== Demo simulator: $PWD/demo"
echo "== A320 payload as stored in its aircraft.cfg (WEIGHT_AND_BALANCE):"
for key in empty_weight station_load.4 station_load.5 station_load.2 station_load.3; do
  printf '   %-15s %s\n' "$key" "$("$cli" ini get "demo/Aircraft/Tessary Zel A320/Aircraft.cfg" WEIGHT_AND_BALANCE "$key" --default '<UNDEFINED>')"
done
