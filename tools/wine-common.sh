# Shell functions shared by the real-window tests (tests/wine/lib.sh) and
# tools/run-fleetpanel.sh: waiting for a condition, the fonts of a Wine
# prefix and screenshots of a window once it has finished painting.
#
#   source tools/wine-common.sh

# Runs COMMAND until it succeeds or SECONDS have passed (polled every tenth
# of a second). Returns COMMAND's last status.
#   wait_until SECONDS COMMAND [ARGS...]
wait_until() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  while :; do
    "$@" && return 0
    [ "$SECONDS" -ge "$end" ] && break
    sleep 0.1
  done
  "$@"
}

# The Windows build's fleetcli.exe in EXE; exits 77 (which ctest reports as
# skipped) without a Windows build (FLEET_WINDOWS_BIN) or without Wine.
wine_fleetcli_or_skip() {
  exe="${FLEET_WINDOWS_BIN:-}/cli/fleetcli.exe"
  if [ -z "${FLEET_WINDOWS_BIN:-}" ] || [ ! -f "$exe" ] || ! command -v wine >/dev/null; then
    echo "skipped: no Windows build or no wine"
    exit 77
  fi
}

# Makes the Wine prefix $WINEPREFIX (wineboot -i, at most 300 s), writing
# wineboot's output to LOG. With many prefixes made and ended at once (the
# parallel test run), wineboot has been seen to fail within a second,
# printing nothing; the cause was not found. Such a start is reported with
# its exit status and tried again in a new folder (the failed one is kept
# beside it for a look), three times in all. Returns wineboot's last status.
#   wine_boot_prefix LOG
wine_boot_prefix() {
  local log=$1 attempt rc=0 stale
  for attempt in 1 2 3; do
    mkdir -p "$WINEPREFIX"
    timeout 300 wineboot -i >"$log" 2>&1
    rc=$?
    [ "$rc" -eq 0 ] && return 0
    echo "wineboot failed (attempt $attempt, exit $rc): $(tail -5 "$log")" >&2
    timeout 20 wineserver -k >/dev/null 2>&1
    stale="$WINEPREFIX.failed-$attempt"
    rm -rf "$stale"
    mv "$WINEPREFIX" "$stale"
  done
  return "$rc"
}

# Wine's own fonts (Debian's fonts-wine) registered in the prefix
# ($WINEPREFIX). The dialogs ask for "MS Shell Dlg", which Wine maps to
# Tahoma; Debian's Wine does not load the fonts of its own font folder by
# itself, so without this the font mapper falls back on a wider face and every
# dialog grows. Registered fonts are found by their full path.
WINE_FONT_DIR=${WINE_FONT_DIR:-/usr/share/wine/fonts}
wine_register_fonts() {
  local reg="$WINEPREFIX/fleet-fonts.reg" font name
  [ -d "$WINE_FONT_DIR" ] || return 0
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\r\n'
    for font in "$WINE_FONT_DIR"/*.ttf; do
      [ -e "$font" ] || continue
      name=$(basename "$font" .ttf)
      printf '"Wine %s (TrueType)"="Z:%s"\r\n' "$name" "$(printf '%s' "$font" | sed 's,/,\\\\,g')"
    done
  } >"$reg"
  wine regedit /S "$(printf 'Z:%s' "$reg" | tr '/' '\\')" >/dev/null 2>&1
}

# Saves a PNG of the screen area X Y W H of DISPLAY once two captures in a
# row are the same (the window has finished painting), waiting at most
# SECONDS (default 10). Returns 1 when nothing could be captured.
#   screen_capture X Y W H OUT [SECONDS]
screen_capture() {
  local x=$1 y=$2 w=$3 h=$4 out=$5 seconds=${6:-10}
  local tmp="$out.capture.png" last="" now=""
  local end=$((SECONDS + seconds))
  while :; do
    import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$tmp" 2>/dev/null || break
    now=$("${IM_CONVERT:-convert}" "$tmp" rgb:- 2>/dev/null | md5sum)
    if [ -n "$last" ] && [ "$now" == "$last" ]; then break; fi
    last=$now
    [ "$SECONDS" -ge "$end" ] && break
    sleep 0.2
  done
  [ -s "$tmp" ] || return 1
  mv "$tmp" "$out"
}

# A Wine session for a program that a person watches: the prefix DIR (made
# when missing, with Wine's fonts registered), and a private X server when
# there is no display (XVFB_PID is then set; MESSAGE is said). Everything is
# stopped on exit.
wine_session() {
  local dir=$1 message=$2
  export WINEPREFIX=$dir WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  XVFB_PID=""
  trap 'wineserver -k >/dev/null 2>&1 || true; if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi' EXIT
  if [ -z "${DISPLAY:-}" ]; then
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    XVFB_PID=$!
    wait_until 10 test -s "$fdfile"
    export DISPLAY=":$(tr -dc '0-9' <"$fdfile")"
    rm -f "$fdfile"
    echo "No display: started a private X server (Xvfb) on $DISPLAY; $message"
  fi
  mkdir -p "$WINEPREFIX"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix $WINEPREFIX ..."
    wineboot -i >/dev/null 2>&1
  fi
  # The dialogs' font (Wine's Tahoma): without it every dialog grows.
  wine_register_fonts || echo "Could not register Wine's fonts: the dialogs may come out too large."
  # Without a window manager (our own X server) Wine draws the window frames.
  if [ -n "$XVFB_PID" ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
  else
    wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Decorated /f >/dev/null 2>&1 || true
  fi
}

# True when this machine runs 32-bit x86 Linux programs, which a 32-bit Wine
# (and so a 32-bit Wine prefix) needs. Some kernels are built or started
# without 32-bit support (the kernel logs "32-bit emulation disabled"): a
# 32-bit Wine cannot start there. Tried with a tiny static 32-bit program that
# only exits, so nothing of the 32-bit libraries is needed for the answer.
host_runs_32bit() {
  local probe
  probe=$(mktemp) || return 1
  # ELF header, one loadable segment, then: mov eax,1; xor ebx,ebx; int 0x80.
  printf '\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$probe"
  printf '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00' >>"$probe"
  printf '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00' >>"$probe"
  printf '\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08' >>"$probe"
  printf '\x00\x80\x04\x08\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00' >>"$probe"
  printf '\x00\x10\x00\x00\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80' >>"$probe"
  chmod +x "$probe"
  local ok=1
  "$probe" 2>/dev/null && ok=0
  rm -f "$probe"
  return "$ok"
}
