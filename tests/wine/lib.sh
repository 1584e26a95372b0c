# Real-window tests under Wine: a private X server, a private Wine prefix,
# the programs of the Windows build, and uiprobe.exe to find windows and
# controls by caption and id, click them and read them from outside.
#
#   source "$FLEET_SOURCE_DIR/tests/wine/lib.sh"
#   wine_require_windows_build uiprobe.exe fleetpanel.exe   # "skipped: ..." without a Windows build
#   wine_setup NAME                     # work folder, X server, prefix; stopped on exit
#   wine_start fleetpanel.exe           # in the background
#   wine_wait_window "FS9 Vantor Config"
#   wine_click "FS9 Vantor Config" 1001
#   expect_eq "selector opened" 0 "$(wine_probe checked "Aircraft Selector" 1010)"
#   wine_screenshot "Aircraft Selector" selector.png
#   wine_finish                         # prints "N passed, N failed"; exit status
#
# Needs: wine (64-bit), Xvfb, xdotool, ImageMagick (import, convert) and
# x11-utils (xwininfo, xprop).

set -uo pipefail

WINE_PASSED=0
WINE_FAILED=0
WINE_PIDS=()
WINE_XVFB_PID=""
WINE_WORK=""
WINE_BIN=""
WINE_SHOTS=""
IM_CONVERT=""

_wine_log() { echo "[wine] $*" >&2; }

# Exits 77 (skipped) with "skipped: ..." when there is no Windows build to run
# (FLEET_WINDOWS_BIN empty). With one, a missing tool or program fails the
# test. Arguments: the .exe files the test needs (found below FLEET_WINDOWS_BIN).
wine_require_windows_build() {
  if [ -z "${FLEET_WINDOWS_BIN:-}" ]; then
    echo "skipped: FLEET_WINDOWS_BIN is empty (no Windows build to run)"
    exit 77
  fi
  local tool
  for tool in wine wineserver Xvfb xdotool import xwininfo xprop; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "FAIL - $tool is not installed (tools/install-deps.sh installs it)"
      exit 1
    fi
  done
  if command -v magick >/dev/null 2>&1; then
    IM_CONVERT="magick"
  elif /usr/bin/convert -version 2>/dev/null | grep -q ImageMagick; then
    IM_CONVERT="/usr/bin/convert"
  else
    echo "FAIL - ImageMagick's convert is not installed"
    exit 1
  fi
  WINE_BIN=$FLEET_WINDOWS_BIN
  local exe
  for exe in "$@"; do
    if [ -z "$(wine_exe "$exe")" ]; then
      echo "FAIL - $exe is not in $WINE_BIN (build the Windows preset first)"
      exit 1
    fi
  done
}

# Path of an .exe of the Windows build.
wine_exe() {
  find "$WINE_BIN" -name "$1" -type f -print -quit 2>/dev/null
}

# Work folder below the build folder, own X server and own Wine prefix.
wine_setup() {
  local name=$1
  local base=${FLEET_BINARY_DIR:-${TMPDIR:-/tmp}}
  WINE_WORK="$base/wine-tests/$name"
  WINE_SHOTS="$base/wine-screenshots"
  rm -rf "$WINE_WORK"
  mkdir -p "$WINE_WORK" "$WINE_SHOTS"
  trap wine_teardown EXIT
  wine_start_xvfb
  wine_make_prefix "$WINE_WORK/prefix"
}

# Starts a private X server on a free display (chosen by the server itself).
wine_start_xvfb() {
  local fdfile="$WINE_WORK/xvfb.display"
  : >"$fdfile"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fdfile" >"$WINE_WORK/xvfb.log" 2>&1 &
  WINE_XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    if [ -s "$fdfile" ]; then break; fi
    sleep 0.1
  done
  local number
  number=$(tr -dc '0-9' <"$fdfile")
  if [ -z "$number" ]; then
    _wine_log "Xvfb did not start: $(cat "$WINE_WORK/xvfb.log")"
    exit 1
  fi
  export DISPLAY=":$number"
  for i in $(seq 1 50); do
    xwininfo -root >/dev/null 2>&1 && break
    sleep 0.1
  done
  _wine_log "X server on $DISPLAY"
}

# Creates a Wine prefix (64-bit) for this test alone.
wine_make_prefix() {
  export WINEPREFIX=$1
  export WINEARCH=win64
  export WINEDEBUG=-all
  # No downloads of Mono or Gecko; nothing here needs them.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  if ! timeout 300 wineboot -i >"$WINE_WORK/wineboot.log" 2>&1; then
    _wine_log "wineboot failed: $(tail -5 "$WINE_WORK/wineboot.log")"
    exit 1
  fi
  # Wine draws the window frames itself (no window manager here), so the
  # screenshots show captions; a crash prints its backtrace instead of
  # opening a dialog.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
}

# The Windows form of a Unix path (drive Z: maps the Unix root).
wine_path() {
  printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"
}

# Sets (or, without DATA, deletes) a registry string value in one view of
# the registry (32 or 64).
# wine_reg_set VIEW KEY VALUE_NAME [DATA]
wine_reg_set() {
  local view=$1 key=$2 name=$3
  if [ $# -ge 4 ]; then
    wine reg add "$key" /v "$name" /t REG_SZ /d "$4" /f "/reg:$view" >/dev/null 2>&1
  else
    wine reg delete "$key" /v "$name" /f "/reg:$view" >/dev/null 2>&1 || true
  fi
}

# The simulator's folder as its installer records it (the simulator is a
# 32-bit program: its key lives in the 32-bit view); without an argument the
# value is removed.
wine_set_sim_root() {
  local key='HKLM\SOFTWARE\Microsoft\Microsoft Games\Flight Simulator\9.0'
  if [ $# -ge 1 ]; then
    wine_reg_set 32 "$key" "EXE Path" "$1"
  else
    wine_reg_set 32 "$key" "EXE Path"
  fi
}

# Starts a program of the Windows build in the background.
# wine_start EXE [ARGS...]   (runs in $WINE_CWD when set)
wine_start() {
  local exe
  exe=$(wine_exe "$1")
  shift
  local cwd=${WINE_CWD:-$WINE_WORK}
  (cd "$cwd" && exec wine "$exe" "$@") >>"$WINE_WORK/programs.log" 2>&1 &
  WINE_PIDS+=($!)
  WINE_LAST_PID=$!
}

# Runs a console program of the Windows build and prints its output.
wine_run() {
  local exe
  exe=$(wine_exe "$1")
  shift
  local cwd=${WINE_CWD:-$WINE_WORK}
  (cd "$cwd" && timeout 60 wine "$exe" "$@") 2>>"$WINE_WORK/programs.log" | tr -d '\r'
}

# Waits for the last started program to end (seconds, default 30).
wine_wait_exit() {
  local timeout=${1:-30} i
  for i in $(seq 1 $((timeout * 10))); do
    kill -0 "$WINE_LAST_PID" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# uiprobe.exe with its arguments; prints what it prints.
wine_probe() {
  timeout 60 wine "$(wine_exe uiprobe.exe)" "$@" 2>>"$WINE_WORK/probe.log" | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

# Polls uiprobe until it prints EXPECTED (the programs act on posted input
# when they get to it).  wine_wait_value EXPECTED SECONDS PROBE-ARGS...
wine_wait_value() {
  local expected=$1 seconds=$2 i
  shift 2
  for i in $(seq 1 $((seconds * 5))); do
    [ "$(wine_probe "$@" 2>/dev/null)" == "$expected" ] && return 0
    sleep 0.2
  done
  return 1
}

wine_wait_window() { wine_probe find "$1" "$((${2:-60} * 1000))" >/dev/null; }
wine_wait_gone() { wine_probe gone "$1" "$((${2:-20} * 1000))"; }
wine_window_handle() { wine_probe hwnd "$1"; }
wine_click() { wine_probe click "$1" "$2"; }
wine_key() { wine_probe key "$1" "$2"; }
wine_text() { wine_probe text "$1" "$2"; }
wine_checked() { wine_probe checked "$1" "$2"; }
wine_enabled() { wine_probe enabled "$1" "$2"; }

# A real mouse click through the X server at the centre of control ID.
wine_mouse_click() {
  local rect
  rect=$(wine_probe rect "$1" "$2") || return 1
  read -r x y w h <<<"$rect"
  xdotool mousemove "$((x + w / 2))" "$((y + h / 2))" click 1
}

# Saves a PNG of the window with CAPTION (under the build folder's
# wine-screenshots/ unless OUT is a path) and prints its path.
wine_screenshot() {
  local caption=$1 out=$2
  case $out in /*) ;; *) out="$WINE_SHOTS/$out" ;; esac
  local rect
  rect=$(wine_probe rect "$caption") || return 1
  read -r x y w h <<<"$rect"
  sleep 0.5  # let the window finish painting
  import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$out" 2>/dev/null || return 1
  echo "$out"
}

# Colour "r,g,b" of pixel X,Y of a PNG.
wine_pixel() {
  "$IM_CONVERT" "$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)],%[fx:int(255*p{'"$2,$3"'}.g)],%[fx:int(255*p{'"$2,$3"'}.b)]' info: 2>/dev/null
}

# Pixel X,Y of control ID inside a screenshot of its window (offsets from
# the control's top-left corner; negative counts from its right/bottom).
wine_control_pixel() {
  local caption=$1 id=$2 png=$3 dx=$4 dy=$5
  local win ctl
  win=$(wine_probe rect "$caption") || return 1
  ctl=$(wine_probe rect "$caption" "$id") || return 1
  read -r wx wy _ _ <<<"$win"
  read -r cx cy cw ch <<<"$ctl"
  local px=$((cx - wx + (dx < 0 ? cw + dx : dx)))
  local py=$((cy - wy + (dy < 0 ? ch + dy : dy)))
  wine_pixel "$png" "$px" "$py"
}

# True when the X window titled CAPTION carries an icon.
wine_window_has_icon() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | grep -F "\"$1\"" | awk '{print $1}'); do
    if xprop -id "$id" _NET_WM_ICON 2>/dev/null | grep -q 'Icon ('; then return 0; fi
  done
  return 1
}

# --- Results ------------------------------------------------------------

expect_eq() {
  local what=$1 expected=$2 actual=$3
  if [ "$expected" == "$actual" ]; then
    WINE_PASSED=$((WINE_PASSED + 1))
    echo "ok   - $what"
  else
    WINE_FAILED=$((WINE_FAILED + 1))
    echo "FAIL - $what: expected [$expected], got [$actual]"
  fi
}

expect_true() {
  local what=$1
  shift
  if "$@"; then
    WINE_PASSED=$((WINE_PASSED + 1))
    echo "ok   - $what"
  else
    WINE_FAILED=$((WINE_FAILED + 1))
    echo "FAIL - $what"
  fi
}

# "r,g,b" within TOLERANCE (default 40 per channel) of the expected colour.
expect_color() {
  local what=$1 expected=$2 actual=$3 tolerance=${4:-40}
  local er eg eb ar ag ab
  IFS=, read -r er eg eb <<<"$expected"
  IFS=, read -r ar ag ab <<<"${actual:-999,999,999}"
  local d1=$((er - ar)) d2=$((eg - ag)) d3=$((eb - ab))
  if [ ${d1#-} -le "$tolerance" ] && [ ${d2#-} -le "$tolerance" ] && [ ${d3#-} -le "$tolerance" ]; then
    WINE_PASSED=$((WINE_PASSED + 1))
    echo "ok   - $what ($actual)"
  else
    WINE_FAILED=$((WINE_FAILED + 1))
    echo "FAIL - $what: expected about [$expected], got [$actual]"
  fi
}

# Prints the closing line and exits with the result.
wine_finish() {
  echo "$WINE_PASSED passed, $WINE_FAILED failed"
  if [ "$WINE_FAILED" -ne 0 ]; then
    echo "--- programs.log"; tail -20 "$WINE_WORK/programs.log" 2>/dev/null
    echo "--- probe.log"; tail -20 "$WINE_WORK/probe.log" 2>/dev/null
    exit 1
  fi
  exit 0
}

# Ends the programs, the prefix's Wine server and the X server.
wine_stop() {
  local pid
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  for pid in "${WINE_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  WINE_PIDS=()
  if [ -n "${WINEPREFIX:-}" ]; then timeout 20 wineserver -w >/dev/null 2>&1 || true; fi
}

wine_teardown() {
  wine_stop
  if [ -n "$WINE_XVFB_PID" ]; then
    kill "$WINE_XVFB_PID" 2>/dev/null || true
    wait "$WINE_XVFB_PID" 2>/dev/null || true
    WINE_XVFB_PID=""
  fi
}
