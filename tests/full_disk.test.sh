#!/usr/bin/env bash
# Every command that writes, on a full disk (a small tmpfs mounted for the
# test): it fails with its exit status, its message says that no space is
# left, and the simulator folder is exactly as it was, with nothing left
# beside any file (no lock file, no staging file). The same for the Windows
# fleetcli.exe under Wine when there is one, whose writes fail with no error
# code of the system ("could not be written: Success" before).
# Skipped (77) where no tmpfs can be mounted (not root, no mount rights).
set -u
: "${FLEETCLI:?}" "${FLEET_SOURCE_DIR:?}" "${FLEET_BINARY_DIR:?}"

work=$(mktemp -d)
disk="$work/disk"
mkdir -p "$disk"
cleanup() {
  mountpoint -q "$disk" && umount "$disk"
  [ -d "$work/prefix" ] && WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
if ! mount -t tmpfs -o size=4m tmpfs "$disk" 2>/dev/null; then
  echo "skipped: cannot mount a tmpfs here (needs root)"
  exit 77
fi

failures=0
fail() { echo "FAIL [$row]: $*" >&2; failures=$((failures + 1)); }

sim="$disk/FS9 sim"
# Every file below the simulator folder with its digest, the install log left
# out (a run creates it before the disk refuses its lines).
snapshot() { (cd "$sim" && find . ! -name Install_v2_Vol1.log -printf '%y %p\n' | sort && find . -type f ! -name Install_v2_Vol1.log -exec md5sum {} + | sort); }

# fresh_full_disk PATCH_BIN: a new demo folder with a Prefs.cfg, then the disk
# filled to its last byte.
fresh_full_disk() {
  rm -rf "${disk:?}"/* "$disk"/.[!.]* 2>/dev/null
  "$FLEET_SOURCE_DIR/tools/make-demo.sh" "$sim" "$1" >/dev/null || fail "make-demo.sh"
  printf '[Common]\r\nPanelVolume=100\r\n' >"$sim/Tessary/Vantor/Prefs.cfg"
  dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
  dd if=/dev/zero of="$disk/filler-tail" bs=1 2>/dev/null
}

# expect_no_space PROGRAM EXIT ARGS...: PROGRAM (fleetcli, or "wine EXE")
# with ARGS, SIM standing for the simulator folder as PROGRAM names it.
expect_no_space() {
  local program=$1 want=$2 out err rc before
  shift 2
  before=$(snapshot)
  out=$($program "$@" 2>"$work/err")
  rc=$?
  err=$(tr -d '\r' <"$work/err")
  [ "$rc" -eq "$want" ] || fail "exit $rc, expected $want: $err"
  grep -qi "no space" <<<"$err" || fail "the message does not say that no space is left: $err"
  grep -qi "Success" <<<"$err" && fail "the message calls the failure a success: $err"
  [ "$(snapshot)" = "$before" ] || fail "the folder changed: $(diff <(echo "$before") <(snapshot) | head -5)"
  echo "$row: exit $rc, $(head -1 <<<"$err")"
}

# Each row: the command and its exit status on a full disk.
rows=("payload set|4" "prefs set|1" "keys set|1" "ini set|1" "gauges upgrade|3")
# row_args NAME SIM SEP: the arguments of row NAME in argv, SIM being the
# simulator folder and SEP the separator as the program names them.
row_args() {
  case $1 in
    "payload set") argv=(payload set --root "$2" --aircraft A320 --economy 100) ;;
    "prefs set") argv=(prefs set --root "$2" PanelVolume=50) ;;
    "keys set") argv=(keys set --root "$2" 7 --key-name A) ;;
    "ini set") argv=(ini set "$2$3Aircraft$3Tessary Zel A320$3aircraft.cfg" Radios Adf.2=1) ;;
    "gauges upgrade") argv=(gauges upgrade --root "$2") ;;
  esac
}
# run_rows PROGRAM PATCH_BIN SIM SEP: every row with PROGRAM.
run_rows() {
  local program=$1 patch=$2 r name want
  for r in "${rows[@]}"; do
    IFS='|' read -r name want <<<"$r"
    row="$name, $(basename "${program##* }")"
    fresh_full_disk "$patch"
    row_args "$name" "$3" "$4"
    expect_no_space "$program" "$want" "${argv[@]}"
  done
}

run_rows "$FLEETCLI" "$FLEET_BINARY_DIR/gaugepatcher/gp_patch_standin" "$sim" /

exe="${FLEET_WINDOWS_BIN:-}/cli/fleetcli.exe"
if [ -n "${FLEET_WINDOWS_BIN:-}" ] && [ -f "$exe" ] && command -v wine >/dev/null; then
  source "$FLEET_SOURCE_DIR/tools/wine-common.sh"
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wine_boot_prefix "$work/wineboot.log" || { echo "FAIL: wineboot"; exit 1; }
  run_rows "wine $exe" "$FLEET_WINDOWS_BIN/gaugepatcher/gp_patch_standin.exe" "Z:$(tr / '\\' <<<"$sim")" '\'
else
  echo "the Windows rows are skipped: no Windows build or no wine"
fi

[ "$failures" -eq 0 ] && echo "ok"
exit $((failures > 0))
