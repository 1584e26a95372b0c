#!/usr/bin/env bash
# Builds the programs, creates the demo simulator folder (demo/) when it is
# missing, shows what it holds and opens the configurator on it.
#
#   ./run.sh              the configurator on demo/
#   ./run.sh installer    the upgrade installer on a fresh copy of the demo
#                         folder (build/installer-demo/Flight Simulator 9)
#   ./run.sh release      the zips for pilots in dist/ (tools/make-release.sh)
set -euo pipefail
cd "$(dirname "$0")"

if [ "${1:-}" = release ]; then
  tools/install-deps.sh
  exec tools/make-release.sh
fi

what=${1:-configurator}
case $what in
  configurator | installer) ;;
  *) echo "usage: $0 [installer]" >&2; exit 2 ;;
esac

tools/install-deps.sh

echo "Building..."
cmake --preset linux >/dev/null
cmake --build --preset linux >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows >/dev/null

patch_bin="$PWD/build/windows/gaugepatcher/gp_patch_standin.exe"
cli=build/linux/cli/fleetcli

if [ "$what" = installer ]; then
  # A fresh copy each time, so the run always has Upgrade v1 gauges to upgrade;
  # demo/ itself is left alone. Its name holds spaces, as the simulator's does.
  copy="$PWD/build/installer-demo/Flight Simulator 9"
  rm -rf "$PWD/build/installer-demo"
  tools/make-demo.sh "$copy" "$patch_bin"
  echo
  echo "== Gauges before the upgrade"
  "$cli" gauges --root "$copy"
  echo
  echo "== The upgrade installer (Windows build under Wine)"
  tools/run-installer.sh "$copy" build/windows
  echo
  echo "== Gauges after the upgrade"
  "$cli" gauges --root "$copy"
  exit 0
fi

demo="$PWD/demo"
tools/make-demo.sh "$demo" "$patch_bin"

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
