#!/usr/bin/env bash
# Opens the configurator (the Windows build) under Wine on a demo simulator
# folder: the simulator's registry value points at DEMO_ROOT.
#
#   tools/run-fleetpanel.sh DEMO_ROOT WINDOWS_BUILD_DIR
#
# The Wine prefix is kept in build/wine-fleetpanel (created on first use).
# Without a display (DISPLAY unset) a private X server (Xvfb) is started: the
# window is then invisible: a screenshot of it is saved and the program is
# closed again (FLEET_KEEP_RUNNING=1 keeps it running).
# Needs: wine (64-bit); without a display also Xvfb and ImageMagick.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 DEMO_ROOT WINDOWS_BUILD_DIR" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
demo=$(cd "$1" && pwd)
bin=$(cd "$2" && pwd)
exe=$(find "$bin" -name fleetpanel.exe -type f -print -quit)
if [ -z "$exe" ]; then
  echo "run-fleetpanel.sh: no fleetpanel.exe in $2 (build the Windows preset first)" >&2
  exit 1
fi
probe=$(find "$bin" -name uiprobe.exe -type f -print -quit)
source "$root/tools/wine-common.sh"

wine_session "$root/build/wine-fleetpanel" "the window is not visible there."
xvfb_pid=$XVFB_PID
# The simulator is a 32-bit program: its key lives in the 32-bit registry view.
sim_root="Z:$(printf '%s' "$demo" | tr '/' '\\')"
wine reg add 'HKLM\SOFTWARE\Microsoft\Microsoft Games\Flight Simulator\9.0' /v "EXE Path" /t REG_SZ \
  /d "$sim_root" /f /reg:32 >/dev/null 2>&1

echo "Starting the configurator on $demo ($sim_root)"
cd "$demo"
if [ -z "$xvfb_pid" ]; then
  wine "$exe"
  exit 0
fi

wine "$exe" >/dev/null 2>&1 &
program=$!
if [ -n "$probe" ] && command -v import >/dev/null 2>&1 &&
  rect=$(wine "$probe" find "FS9 Vantor Config" 60000 2>/dev/null | tr -d '\r'); then
  read -r x y w h <<<"$rect"
  shot="$root/build/wine-screenshots/run-fleetpanel.png"
  mkdir -p "$(dirname "$shot")"
  screen_capture "$x" "$y" "$w" "$h" "$shot" 10
  echo "The main menu is open; screenshot: $shot"
fi
if [ -n "${FLEET_KEEP_RUNNING:-}" ]; then
  echo "The configurator runs on $DISPLAY until it is closed (Ctrl-C stops it)."
  wait "$program" || true
else
  # Nobody can see or use a window on a private X server: stop here.
  echo "Closing it again (no display to use it on). Run with a display (DISPLAY set) to use it,"
  echo "or set FLEET_KEEP_RUNNING=1 to keep it running on the private X server."
fi
