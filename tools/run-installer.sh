#!/usr/bin/env bash
# Runs the upgrade installer (the Windows build) under Wine on a simulator
# folder, started as a user starts it: the folder on the command line, split at
# its spaces into several arguments.
#
#   tools/run-installer.sh SIM_ROOT WINDOWS_BUILD_DIR
#
# With a display (DISPLAY set) the window opens there: press START, watch the
# run, press End. Without one a private X server (Xvfb) is started and the run
# is played for you: START is clicked, the run is followed to "End" (one line
# per gauge) with screenshots under build/wine-screenshots/, and End is
# clicked; the install log stays in the simulator folder. The Wine prefix is kept in build/wine-installer.
# Needs: wine (64-bit); without a display also Xvfb, xdotool and ImageMagick.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 SIM_ROOT WINDOWS_BUILD_DIR" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
sim=$(cd "$1" && pwd)
bin=$(cd "$2" && pwd)
exe=$(find "$bin" -name gaugepatcher.exe -type f -print -quit)
probe=$(find "$bin" -name uiprobe.exe -type f -print -quit)
if [ -z "$exe" ] || [ -z "$probe" ]; then
  echo "run-installer.sh: no gaugepatcher.exe or uiprobe.exe in $2 (build the Windows preset first)" >&2
  exit 1
fi

source "$root/tools/wine-common.sh"
wine_session "$root/build/wine-installer" "plays the run for you."
xvfb_pid=$XVFB_PID

sim_root="Z:$(printf '%s' "$sim" | tr '/' '\\')"
read -ra args <<<"$sim_root"
log="$sim/VantorUpgrade/Install_v2_Vol1.log"
echo "Starting the installer: gaugepatcher.exe $sim_root"
if [ -z "$xvfb_pid" ]; then
  echo "Press START in its window, watch the run, then press End."
  wine "$exe" "${args[@]}"
  echo "The install log: $log"
  exit 0
fi

window="Vantor Upgrade v2 Installer"
shots="$root/build/wine-screenshots"
mkdir -p "$shots"
uiprobe() { wine "$probe" "$@" 2>/dev/null | tr -d '\r'; }
shot() {
  local rect x y w h
  rect=$(uiprobe rect "$window") || return 0
  read -r x y w h <<<"$rect"
  screen_capture "$x" "$y" "$w" "$h" "$shots/$1" && echo "  screenshot: $shots/$1"
}

wine "$exe" "${args[@]}" >/dev/null 2>&1 &
program=$!
uiprobe find "$window" 90000 >/dev/null || { echo "run-installer.sh: the installer window did not open" >&2; exit 1; }
shot run-installer-start.png
echo "Clicking START..."
read -r x y w h <<<"$(uiprobe rect "$window" 1001)"
xdotool mousemove "$((x + w / 2))" "$((y + h / 2))" click 1
# One line per catalogue entry as the run reaches it (ten entries, about five
# seconds each), read from the window's progress list.
entry_lines() {
  uiprobe items "$window" 1000 | tail -n +2 | grep -e '^- Starting Update of the ' \
    -e ' gauge not installed, skipping$' -e '^Upgrade v2 already installed\.$' || true
}
entries=0
for _ in $(seq 1 600); do
  [ "$(uiprobe text "$window" 1001)" = "End" ] && break
  seen=$(entry_lines)
  now=$(printf '%s' "$seen" | grep -c . || true)
  if [ "$now" -gt "$entries" ]; then
    entries=$now
    echo "  entry $entries of 10: $(printf '%s\n' "$seen" | tail -n 1)"
  fi
  sleep 0.5
done
shot run-installer-end.png
echo "The run is complete; the install log: $log"
echo "Clicking End..."
read -r x y w h <<<"$(uiprobe rect "$window" 1001)"
xdotool mousemove "$((x + w / 2))" "$((y + h / 2))" click 1
wait "$program" || true
echo "The installer has ended. Run it with a display (DISPLAY set) to press its buttons yourself."
