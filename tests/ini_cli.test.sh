#!/usr/bin/env bash
# fleetcli ini on Linux, and the same commands through fleetcli.exe under Wine
# (the Windows file-replacement path), when the Windows build is available.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

check_cli() {
  local cli=$1 dir=$2 shown=$3   # shown: the folder as the program sees it
  printf '[WEIGHT_AND_BALANCE]\r\nempty_weight = 86650.0 // lb\r\nstation_load.4 = "1322,   26.0, 0.0, 0.0, First"\r\n' >"$dir/a.cfg"
  cp "$dir/a.cfg" "$dir/orig.cfg"

  [ "$($cli ini get "$shown/a.cfg" weight_and_balance STATION_LOAD.4 | tr -d '\r')" = "1322,   26.0, 0.0, 0.0, First" ] || fail "get"
  [ "$($cli ini get "$shown/a.cfg" WEIGHT_AND_BALANCE station_load.4 --size 5 | tr -d '\r')" = "1322" ] || fail "get --size"
  [ "$($cli ini get "$shown/a.cfg" WEIGHT_AND_BALANCE nothing --default '<UNDEFINED>' | tr -d '\r')" = "<UNDEFINED>" ] || fail "get default"
  [ "$($cli ini getint "$shown/a.cfg" WEIGHT_AND_BALANCE empty_weight | tr -d '\r')" = "86650" ] || fail "getint"
  [ "$($cli ini getint "$shown/a.cfg" WEIGHT_AND_BALANCE nothing --default -9999 | tr -d '\r')" = "-9999" ] || fail "getint default"

  $cli ini set "$shown/a.cfg" WEIGHT_AND_BALANCE 'station_load.4="0,   26.0, 0.0, 0.0, First"' Radios:Adf.2=1 || fail "set"
  printf '[WEIGHT_AND_BALANCE]\r\nempty_weight = 86650.0 // lb\r\nstation_load.4="0,   26.0, 0.0, 0.0, First"\r\n\r\n[Radios]\r\nAdf.2=1\r\n' >"$dir/expected.cfg"
  cmp "$dir/a.cfg" "$dir/expected.cfg" || fail "set result differs"

  if $cli ini set "$shown/missing/p.cfg" Common A=1 2>"$dir/err"; then fail "write into a missing folder succeeded"; fi
  [ -s "$dir/err" ] || fail "no message for a failed write"
  [ ! -e "$dir/missing" ] || fail "a folder was created"
  chmod a-w "$dir/a.cfg"
  if $cli ini set "$shown/a.cfg" Radios Adf.2=0 2>/dev/null; then fail "read-only file was written"; fi
  cmp "$dir/a.cfg" "$dir/expected.cfg" || fail "read-only file changed"
  chmod u+w "$dir/a.cfg"
  if $cli ini set "$shown/a.cfg" Radios novalue 2>/dev/null; then fail "bad argument accepted"; fi
}

mkdir -p "$work/linux"
check_cli "$FLEETCLI" "$work/linux" "$work/linux"
echo "linux: ok"

exe="${FLEET_WINDOWS_BIN:-}/cli/fleetcli.exe"
if [ -z "${FLEET_WINDOWS_BIN:-}" ] || [ ! -f "$exe" ] || ! command -v wine >/dev/null; then
  echo "skipped under Wine: no Windows build or no wine"
  exit 0
fi
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
source "${FLEET_SOURCE_DIR:?}/tools/wine-common.sh"
wine_boot_prefix "$work/wineboot.log" || { echo "FAIL: wineboot"; exit 1; }
mkdir -p "$work/win"
wine_cli() { wine "$exe" "$@"; }
check_cli wine_cli "$work/win" "Z:$(echo "$work/win" | tr / '\\')"
wineserver -k 2>/dev/null || true
echo "wine: ok"
