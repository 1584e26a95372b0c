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

export WINEPREFIX="$root/build/wine-fleetpanel"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  xvfb_pid=$!
  wait_until 10 test -s "$fdfile"
  export DISPLAY=":$(tr -dc '0-9' <"$fdfile")"
  rm -f "$fdfile"
  echo "No display: started a private X server (Xvfb) on $DISPLAY; the window is not visible there."
fi

mkdir -p "$WINEPREFIX"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $WINEPREFIX ..."
  wineboot -i >/dev/null 2>&1
fi
# The dialogs' font (Wine's Tahoma): without it every dialog grows.
wine_register_fonts || echo "Could not register Wine's fonts: the dialogs may come out too large."
# Without a window manager (our own X server) Wine draws the window frames.
if [ -n "$xvfb_pid" ]; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
else
  wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Decorated /f >/dev/null 2>&1 || true
fi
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
