#!/usr/bin/env bash
# Builds the programs, creates the demo simulator folder (demo/) when it is
# missing, shows what it holds and opens the configurator on it.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh

echo "Building..."
cmake --preset linux >/dev/null
cmake --build --preset linux >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows >/dev/null

demo="$PWD/demo"
tools/make-demo.sh "$demo" "$PWD/build/windows/gaugepatcher/gp_patch_standin.exe"

cli=build/linux/cli/fleetcli
echo
echo "== A320 payload of the demo folder, as the load manager opens it"
"$cli" payload show --root "$demo" --aircraft A320
echo
echo "== Preferences (Tessary/Vantor/Prefs.cfg)"
"$cli" prefs show --root "$demo"
echo
echo "== Gauges the upgrade installer would handle"
"$cli" gauges --root "$demo"
echo
echo "== The configurator (Windows build under Wine)"
tools/run-fleetpanel.sh "$demo" build/windows
