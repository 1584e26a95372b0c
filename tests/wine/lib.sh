# Real-window tests under Wine: a private X server, a private Wine prefix,
# the programs of the Windows build, and uiprobe.exe to find windows and
# controls by caption and id, click them and read them from outside.
#
#   source "$FLEET_SOURCE_DIR/tests/wine/lib.sh"
#   wine_require_windows_build uiprobe.exe fleetpanel.exe   # skipped (77) without a Windows build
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

source "$FLEET_SOURCE_DIR/tools/wine-common.sh"

WINE_PASSED=0
WINE_FAILED=0
WINE_PIDS=()
WINE_XVFB_PID=""
WINE_WORK=""
WINE_BIN=""
WINE_SHOTS=""
IM_CONVERT=""

_wine_log() { echo "[wine] $*" >&2; }

# Exits 77 (which ctest reports as skipped) with "skipped: ..." when there is
# no Windows build to run (FLEET_WINDOWS_BIN empty) or no Wine. With both, a
# missing tool or program fails the test. Arguments: the .exe files the test
# needs (found below FLEET_WINDOWS_BIN).
wine_require_windows_build() {
  if [ -z "${FLEET_WINDOWS_BIN:-}" ]; then
    echo "skipped: FLEET_WINDOWS_BIN is empty (no Windows build to run)"
    exit 77
  fi
  if ! command -v wine >/dev/null 2>&1; then
    echo "skipped: wine is not installed"
    exit 77
  fi
  # The 32-bit programs run in a 32-bit prefix (FLEET_WINE_ARCH=win32), which
  # needs a 32-bit Wine, and that needs a kernel that runs 32-bit programs.
  if [ "${FLEET_WINE_ARCH:-win64}" = win32 ]; then
    if ! host_runs_32bit; then
      echo "skipped: this machine's kernel does not run 32-bit programs (32-bit emulation is off), so no 32-bit Wine can run the 32-bit build here"
      exit 77
    fi
    if [ ! -x /usr/lib/wine/wine ] && ! command -v wine32 >/dev/null 2>&1; then
      echo "skipped: no 32-bit Wine (Debian: wine32:i386, which tools/install-deps.sh installs where the kernel runs 32-bit programs)"
      exit 77
    fi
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
# FLEET_WINE_WORK_ROOT, when set, holds the work folders instead of the
# build folder's wine-tests/ (the release puts them where it can remove them
# all afterwards); the screenshots stay in the build folder either way.
wine_setup() {
  local name=$1
  local base=${FLEET_BINARY_DIR:-${TMPDIR:-/tmp}}
  WINE_WORK="${FLEET_WINE_WORK_ROOT:-$base/wine-tests}/$name"
  WINE_SHOTS="$base/wine-screenshots"
  # The 32-bit run keeps its own work folder and screenshots.
  if [ "${FLEET_WINE_ARCH:-win64}" = win32 ]; then
    WINE_WORK="${FLEET_WINE_WORK_ROOT:-$base/wine-tests}/$name-win32"
    WINE_SHOTS="$base/wine-screenshots/win32"
  fi
  rm -rf "$WINE_WORK"
  mkdir -p "$WINE_WORK" "$WINE_SHOTS"
  trap wine_teardown EXIT
  wine_start_xvfb
  wine_make_prefix "$WINE_WORK/prefix"
}

# Starts a private X server on a free display (chosen by the server itself),
# 1280 x 1024 unless WINE_SCREEN gives another size (e.g. 1280x720).
wine_start_xvfb() {
  local fdfile="$WINE_WORK/xvfb.display"
  : >"$fdfile"
  Xvfb -displayfd 3 -screen 0 "${WINE_SCREEN:-1280x1024}x24" -nolisten tcp -noreset 3>"$fdfile" >"$WINE_WORK/xvfb.log" 2>&1 &
  WINE_XVFB_PID=$!
  wait_until 10 test -s "$fdfile"
  local number
  number=$(tr -dc '0-9' <"$fdfile")
  if [ -z "$number" ]; then
    _wine_log "Xvfb did not start: $(cat "$WINE_WORK/xvfb.log")"
    exit 1
  fi
  export DISPLAY=":$number"
  wait_until 10 xwininfo -root >/dev/null 2>&1
  _wine_log "X server on $DISPLAY"
}

# Creates a Wine prefix for this test alone: 64-bit, or 32-bit when
# FLEET_WINE_ARCH is win32 (the 32-bit programs' runs). With
# FLEET_WINE_BASE_PREFIX set to a prefix of the same architecture made by
# wine_make_base_prefix, the test's prefix is a copy of it instead of a new
# one (see wine_copy_prefix): seconds and a few megabytes instead of a
# wineboot and over a gigabyte.
wine_make_prefix() {
  export WINEPREFIX=$1
  export WINEARCH=${FLEET_WINE_ARCH:-win64}
  export WINEDEBUG=-all
  # No downloads of Mono or Gecko; nothing here needs them.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  local base=${FLEET_WINE_BASE_PREFIX:-}
  if [ -n "$base" ] && [ "$(cat "$base/fleet-arch" 2>/dev/null)" = "$WINEARCH" ]; then
    if ! wine_copy_prefix "$base" "$WINEPREFIX"; then
      _wine_log "could not copy the base prefix $base"
      exit 1
    fi
    return 0
  fi
  if ! wine_boot_prefix "$WINE_WORK/wineboot.log"; then
    _wine_log "wineboot failed three times"
    exit 1
  fi
  _wine_prefix_settings
}

# Makes DIR a prefix that wine_make_prefix copies for each test run while
# FLEET_WINE_BASE_PREFIX names it: booted for FLEET_WINE_ARCH (default
# win64), with this file's settings, its Wine server ended. Returns non-zero
# when wineboot failed.   wine_make_base_prefix DIR
# It is booted on a private X server, as a test's own prefix is.
wine_make_base_prefix() {
  (
    export WINEPREFIX=$1 WINEARCH=${FLEET_WINE_ARCH:-win64} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    rm -rf "$WINEPREFIX" "$WINEPREFIX.x"
    WINE_WORK=$WINEPREFIX.x
    mkdir -p "$WINE_WORK"
    trap wine_teardown EXIT
    wine_start_xvfb
    wine_boot_prefix "$WINEPREFIX.wineboot.log" || exit 1
    _wine_prefix_settings
    # The server writes the registry files as it ends by itself.
    timeout 60 wineserver -w >/dev/null 2>&1
    echo "$WINEARCH" >"$WINEPREFIX/fleet-arch"
  )
}

# The base prefix's files, most of them Wine's own programs and libraries
# that nothing here changes, are hard links in the copy; the registry files
# and the user profiles, which the programs and tests write, are copied
# outright, so no test reaches the base or another test's prefix through them.
#   wine_copy_prefix BASE DEST
wine_copy_prefix() {
  local base=$1 dest=$2 reg
  rm -rf "$dest"
  cp -al "$base" "$dest" || return 1
  for reg in system.reg user.reg userdef.reg; do
    [ -f "$base/$reg" ] && { cp --remove-destination -p "$base/$reg" "$dest/$reg" || return 1; }
  done
  if [ -d "$base/drive_c/users" ]; then
    rm -rf "$dest/drive_c/users"
    cp -a "$base/drive_c/users" "$dest/drive_c/users" || return 1
  fi
}

# The settings every test prefix gets, in $WINEPREFIX.
_wine_prefix_settings() {
  # Wine draws the window frames itself (no window manager here), so the
  # screenshots show captions; a crash prints its backtrace instead of
  # opening a dialog.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wine_register_fonts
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
  wait_until "${1:-30}" _wine_ended "$WINE_LAST_PID"
}
_wine_ended() { ! kill -0 "$1" 2>/dev/null; }

# uiprobe.exe with its arguments; prints what it prints.
wine_probe() {
  timeout 60 wine "$(wine_exe uiprobe.exe)" "$@" 2>>"$WINE_WORK/probe.log" | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

# Polls uiprobe until it prints EXPECTED (the programs act on posted input
# when they get to it).  wine_wait_value EXPECTED SECONDS PROBE-ARGS...
wine_wait_value() {
  local expected=$1 seconds=$2
  shift 2
  wait_until "$seconds" _wine_probe_says "$expected" "$@"
}
_wine_probe_says() {
  local expected=$1
  shift
  [ "$(wine_probe "$@" 2>/dev/null)" == "$expected" ]
}

wine_wait_window() { wine_probe find "$1" "$((${2:-60} * 1000))" >/dev/null; }
# True when no window CAPTION shows up within SECONDS (a window that would
# come back at once, say a dialog reopened by a loop).
wine_stays_away() { ! wine_probe find "$1" "$((${2:-2} * 1000))" >/dev/null 2>&1; }
wine_wait_gone() { wine_probe gone "$1" "$((${2:-20} * 1000))"; }
wine_window_handle() { wine_probe hwnd "$1"; }
wine_click() { wine_probe click "$1" "$2"; }
wine_key() { wine_probe key "$1" "$2"; }
wine_text() { wine_probe text "$1" "$2"; }
wine_checked() { wine_probe checked "$1" "$2"; }
wine_enabled() { wine_probe enabled "$1" "$2"; }
# Text of control ID of window CAPTION once it shows EXPECTED, or what it
# shows when five seconds have passed.  wine_shows CAPTION ID EXPECTED
wine_shows() {
  wine_probe wait-text "$1" "$2" "$3" 5000 >/dev/null 2>&1
  wine_text "$1" "$2"
}
# The message of the box captioned CAPTION: its texts, one a line.
wine_message_text() {
  wine_probe controls "$1" | awk -F'\t' '$2 == "Static" && $7 != "" {print $7}'
}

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
  screen_capture "$x" "$y" "$w" "$h" "$out" 10 || return 1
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

# Where a picture is drawn centred on control ID (a button's picture, a
# static's with its image centred), found from the control's rectangle read
# back from the window and the picture's own size: prints the offset of the
# picture's top-left pixel inside a screenshot of the window.
#   wine_picture_origin CAPTION ID PICTURE     (PICTURE: the image file)
wine_picture_origin() {
  local caption=$1 id=$2 picture=$3
  local win ctl size
  win=$(wine_probe rect "$caption") || return 1
  ctl=$(wine_probe rect "$caption" "$id") || return 1
  size=$("$IM_CONVERT" "$picture" -format '%w %h' info: 2>/dev/null) || return 1
  read -r wx wy _ _ <<<"$win"
  read -r cx cy cw ch <<<"$ctl"
  read -r pw ph <<<"$size"
  echo "$((cx - wx + (cw - pw) / 2)) $((cy - wy + (ch - ph) / 2))"
}

# Pixel X,Y of PICTURE as it shows on control ID in the screenshot PNG.
#   wine_picture_pixel CAPTION ID PNG PICTURE X Y
wine_picture_pixel() {
  local origin
  origin=$(wine_picture_origin "$1" "$2" "$4") || return 1
  read -r ox oy <<<"$origin"
  wine_pixel "$3" "$((ox + $5))" "$((oy + $6))"
}

# Root mean square difference (0 the same .. 1 opposite) between PICTURE and
# what the screenshot PNG shows where the picture is drawn on control ID,
# over the part of the picture inside the control (less INSET pixels of
# frame, default 3). The smallest over shifts of up to a pixel each way: the
# centring rounds either way, and a pressed button draws its picture a pixel
# down and to the right. After it, the share of the control (inside its
# frame) that the picture covers, in per cent: "DIFFERENCE COVERED".
#   wine_picture_difference CAPTION ID PNG PICTURE [INSET]
wine_picture_difference() {
  local caption=$1 id=$2 png=$3 picture=$4 inset=${5:-3}
  local win ctl origin size
  win=$(wine_probe rect "$caption") || return 1
  ctl=$(wine_probe rect "$caption" "$id") || return 1
  origin=$(wine_picture_origin "$caption" "$id" "$picture") || return 1
  size=$("$IM_CONVERT" "$picture" -format '%w %h' info:) || return 1
  local wx wy cx cy cw ch ox oy pw ph
  read -r wx wy _ _ <<<"$win"
  read -r cx cy cw ch <<<"$ctl"
  read -r ox oy <<<"$origin"
  read -r pw ph <<<"$size"
  local best="" d dx dy
  for dx in 0 -1 1; do
    for dy in 0 -1 1; do
      d=$(_wine_picture_difference_at "$png" "$picture" $((cx - wx + inset)) $((cy - wy + inset)) \
        $((cx - wx + cw - inset)) $((cy - wy + ch - inset)) $((ox + dx)) $((oy + dy)) "$pw" "$ph") || continue
      if [ -z "$best" ] || awk -v d="$d" -v b="$best" 'BEGIN { exit !(d < b) }'; then best=$d; fi
      [ "$best" == "0" ] && break 2
    done
  done
  [ -n "$best" ] || return 1
  local iw=$((cw - 2 * inset)) ih=$((ch - 2 * inset))
  local vw=$((pw < iw ? pw : iw)) vh=$((ph < ih ? ph : ih))
  echo "$best $((100 * vw * vh / (iw * ih)))"
}

# The difference over the part of the picture (drawn at OX,OY, PW x PH)
# inside LEFT,TOP .. RIGHT,BOTTOM of the screenshot.
_wine_picture_difference_at() {
  local png=$1 picture=$2 left=$3 top=$4 right=$5 bottom=$6 ox=$7 oy=$8 pw=$9 ph=${10}
  [ "$ox" -gt "$left" ] && left=$ox
  [ "$oy" -gt "$top" ] && top=$oy
  [ $((ox + pw)) -lt "$right" ] && right=$((ox + pw))
  [ $((oy + ph)) -lt "$bottom" ] && bottom=$((oy + ph))
  local w=$((right - left)) h=$((bottom - top))
  [ "$w" -gt 0 ] && [ "$h" -gt 0 ] || return 1
  "$IM_CONVERT" "$png" -crop "${w}x${h}+${left}+${top}" +repage \
    \( "$picture" -crop "${w}x${h}+$((left - ox))+$((top - oy))" +repage \) \
    -alpha off -compose difference -composite -colorspace gray \
    -format '%[fx:sqrt(mean*mean+standard_deviation*standard_deviation)]' info: 2>/dev/null
}

# The dialogs' font, "MS Shell Dlg" 8 pt, as Wine draws it at 96 dots per
# inch: its substitute Tahoma (Wine's own, from fonts-wine), whose average
# character is 6 pixels wide and 13 high: 4 x 8 dialog units make 6 x 13
# pixels, as on Windows.
WINE_DIALOG_FACE="Tahoma"
WINE_BASE_X=6
WINE_BASE_Y=13

# The dialog manager's size of a dialog: its client area is the template's
# size in dialog units turned into pixels through the base units of the
# dialog's font (4 units across the average character width, 8 down its
# height).   wine_dialog_pixels CX CY BASE_X BASE_Y   -> "w h"
wine_dialog_pixels() {
  echo "$((($1 * $3 + 2) / 4)) $((($2 * $4 + 4) / 8))"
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

# The client area of the window CAPTION is the size its template gives with
# the base units BASE_X x BASE_Y (within TOLERANCE pixels, default 3).
#   expect_dialog_size WHAT CAPTION CX CY BASE_X BASE_Y [TOLERANCE]
expect_dialog_size() {
  local what=$1 caption=$2 tolerance=${7:-3}
  local expected actual
  expected=$(wine_dialog_pixels "$3" "$4" "$5" "$6")
  actual=$(wine_probe client "$caption")
  local ew eh aw ah
  read -r ew eh <<<"$expected"
  read -r aw ah <<<"${actual:-0 0}"
  local dw=$((ew - aw)) dh=$((eh - ah))
  if [ ${dw#-} -le "$tolerance" ] && [ ${dh#-} -le "$tolerance" ]; then
    WINE_PASSED=$((WINE_PASSED + 1))
    echo "ok   - $what ($actual)"
  else
    WINE_FAILED=$((WINE_FAILED + 1))
    echo "FAIL - $what: expected about [$expected] pixels, got [$actual]" \
      "(dialog font: $(wine_probe font "MS Shell Dlg" 8), see tools/install-deps.sh)"
  fi
}

# PICTURE shows on control ID of the screenshot PNG where it is drawn (the
# difference stays below 0.08) and fills the control: it covers at least 90
# per cent of it inside its frame.
#   expect_picture WHAT CAPTION ID PNG PICTURE
expect_picture() {
  local what=$1 result diff covered
  result=$(wine_picture_difference "$2" "$3" "$4" "$5")
  read -r diff covered <<<"$result"
  if [ -n "$diff" ] && awk -v d="$diff" -v c="$covered" 'BEGIN { exit !(d <= 0.08 && c >= 90) }'; then
    WINE_PASSED=$((WINE_PASSED + 1))
    echo "ok   - $what (difference $diff, covers $covered%)"
  else
    WINE_FAILED=$((WINE_FAILED + 1))
    echo "FAIL - $what: difference [${diff:-none}] (at most 0.08), covers [${covered:-0}%] of the control (at least 90%)"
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
