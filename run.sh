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

# The build's own progress, one line per step ("[ 42%] Building ..."); the
# first build of both takes several minutes, later ones seconds.
build() {
  local preset=$1 what=$2
  echo "Building build/$preset..."
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" | { grep --line-buffered -E '^\[ *[0-9]+%\]' || true; } | sed -u "s/^/  $what /"
}
build linux "Linux:  "
build windows "Windows:"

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
  echo "== What the run changed"
  tools/upgrade-summary.sh "$copy/VantorUpgrade/Install_v2_Vol1.log"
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
# The upgrade without a window on a fresh copy (demo/ keeps its Upgrade v1
# gauges): the patching program is a Windows program, run through Wine.
headless="$PWD/build/headless-demo/Flight Simulator 9"
rm -rf "$PWD/build/headless-demo"
tools/make-demo.sh "$headless" "$patch_bin" >/dev/null
echo "== The upgrade without a window: fleetcli gauges upgrade --root \"$headless\""
echo "   (the Windows patching program runs through Wine, prefix build/wine-installer)"
mkdir -p build/wine-installer
if [ ! -f build/wine-installer/system.reg ]; then
  # Made once, quietly (Wine reports its first start on the terminal).
  echo "   creating that Wine prefix first (about half a minute)..."
  WINEPREFIX="$PWD/build/wine-installer" WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1 || true
fi
WINEPREFIX="$PWD/build/wine-installer" "$cli" gauges upgrade --root "$headless" >build/headless-demo/upgrade.txt &&
  status=0 || status=$?
tail -n 1 build/headless-demo/upgrade.txt
tools/upgrade-summary.sh build/headless-demo/upgrade.txt
echo "  exit status $status; every line: build/headless-demo/upgrade.txt"
echo "  the dry run afterwards:"
"$cli" gauges --root "$headless" | grep '    run:' | sort | uniq -c
echo
echo "== The configurator (Windows build under Wine)"
tools/run-fleetpanel.sh "$demo" build/windows
