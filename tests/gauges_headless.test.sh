#!/usr/bin/env bash
# The upgrade without its window outside Windows, where the add-on's patching
# program is a Windows program:
#   1. without Wine, the dry run (fleetcli gauges) says for every entry that
#      the patching program cannot be started here, and the run agrees;
#      a patching program without execute permission is told likewise;
#   2. with Wine and the Windows stand-in (FLEET_WINDOWS_BIN), the dry run
#      expects success and "gauges upgrade" upgrades the demo folder through
#      Wine: in the Wine prefix that holds the simulator folder (C:), and in
#      the prefix of WINEPREFIX for a folder outside any prefix (Z:).
# Part 2 is skipped (77 at the end) without Wine or a Windows build.
set -u

FLEETCLI=${FLEETCLI:?FLEETCLI must name the fleetcli program}
SRC=${FLEET_SOURCE_DIR:?}
WORK=$(mktemp -d)
# Only the Wine session of this test's own prefix is ended: a bare
# "wineserver -k" would end the default prefix's, which other tests may use.
trap '[ -d "$WORK/prefix" ] && WINEPREFIX="$WORK/prefix" wineserver -k >/dev/null 2>&1; rm -rf "$WORK"' EXIT

failures=0
passes=0
ok() { passes=$((passes + 1)); }
fail() { echo "FAIL [$where]: $*"; failures=$((failures + 1)); }
command -v jq >/dev/null || { echo "jq is needed"; exit 1; }

# demo DEST PATCH_BIN: a demo simulator folder with PATCH_BIN as patch.bin.
demo() { "$SRC/tools/make-demo.sh" "$1" "$2" >/dev/null || fail "make-demo.sh $1"; }

# A PATH without Wine: only the folder of the tools the scripts here use.
nowine="$WORK/bin"
mkdir -p "$nowine"
for tool in bash sh env cat sed tr mkdir install rm cp find sort dirname basename; do
  ln -s "$(command -v "$tool")" "$nowine/$tool"
done

# expect_unstartable WHY SIM: every entry to upgrade fails, with the note.
expect_unstartable() {
  local why=$1 sim=$2 out rc
  out=$(env PATH="$nowine" "$FLEETCLI" gauges --root "$sim" --json)
  rc=$?
  [ $rc -eq 0 ] || fail "gauges: exit $rc"
  [ "$(printf '%s' "$out" | jq -r '.patching_program.cannot_start')" = "$why" ] || fail "cannot_start: $out"
  [ "$(printf '%s' "$out" | jq '[.entries[] | select(.action == "fail")] | length')" = 10 ] ||
    fail "not every entry fails: $(printf '%s' "$out" | jq -c '[.entries[].action]')"
  [ "$(printf '%s' "$out" | jq --arg n "the patching program cannot be started here: $why" \
    '[.entries[] | select(.notes | index($n))] | length')" = 10 ] || fail "not every entry has the note"
  printf '%s' "$out" | grep -q "expected to succeed" && fail "still promises success"
  out=$(env PATH="$nowine" "$FLEETCLI" gauges --root "$sim")
  [ "$(printf '%s\n' "$out" | grep -c "note: *the patching program cannot be started here: $why")" = 10 ] ||
    fail "text output: $out"
  ok
}

# --- 1. No Wine ----------------------------------------------------------------
where="no Wine"
sim="$WORK/no wine/Flight Simulator 9"
mkdir -p "$WORK/no wine"
printf 'MZ\x90\x00 a Windows program\n' >"$WORK/patch.exe"
demo "$sim" "$WORK/patch.exe"
expect_unstartable "it is a Windows program, and Wine is not installed to run it" "$sim"
# The run agrees with the dry run: every entry ends in the launch error.
out=$(env PATH="$nowine" "$FLEETCLI" gauges upgrade --root "$sim")
rc=$?
[ $rc -eq 3 ] || fail "upgrade: exit $rc"
[ "$(printf '%s\n' "$out" | grep -c '^ERROR: Error in launching the patching program...$')" = 10 ] ||
  fail "upgrade: not ten launch errors"

where="not executable"
sim="$WORK/not executable/Flight Simulator 9"
mkdir -p "$WORK/not executable"
printf '#!/bin/sh\nexit 0\n' >"$WORK/patch.sh"
demo "$sim" "$WORK/patch.sh"
chmod a-x "$sim/VantorUpgrade/patch.bin"
expect_unstartable "it is not a program that can be run (no execute permission)" "$sim"

where="gauges --help"
"$FLEETCLI" gauges --help | grep -qE -- '--root TEXT REQUIRED' || fail "--root is not marked required"

# --- 2. Through Wine -----------------------------------------------------------
standin=""
[ -n "${FLEET_WINDOWS_BIN:-}" ] && standin=$(find "$FLEET_WINDOWS_BIN" -name gp_patch_standin.exe -type f -print -quit)
if ! command -v wine >/dev/null 2>&1 || [ -z "$standin" ]; then
  echo "gauges_headless: $passes passed, $failures failed; skipped the run through Wine (no Wine or no Windows build)"
  [ "$failures" -eq 0 ] || exit 1
  exit 77
fi

prefix="$WORK/prefix"
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$prefix"
source "${FLEET_SOURCE_DIR:?}/tools/wine-common.sh"
WINEPREFIX=$prefix wine_boot_prefix "$WORK/wineboot.log" || fail "wineboot"

# upgrades SIM [ENV...]: the dry run expects success, the run succeeds, and
# a second dry run finds every gauge upgraded.
upgrades() {
  local sim=$1 out rc
  shift
  out=$(env "$@" "$FLEETCLI" gauges --root "$sim" --json)
  [ "$(printf '%s' "$out" | jq -r '.patching_program.cannot_start')" = null ] || fail "cannot_start: $out"
  [ "$(printf '%s' "$out" | jq '[.entries[] | select(.action == "upgrade")] | length')" = 10 ] ||
    fail "dry run: $(printf '%s' "$out" | jq -c '[.entries[].action]')"
  out=$(env "$@" "$FLEETCLI" gauges upgrade --root "$sim")
  rc=$?
  [ $rc -eq 0 ] || fail "upgrade: exit $rc: $(printf '%s\n' "$out" | grep ERROR | head -3)"
  [ "$(printf '%s\n' "$out" | grep -c 'successfully upgraded in v2.$')" = 10 ] || fail "not ten upgrades"
  [ "$(printf '%s\n' "$out" | tail -1)" = "Installation of Upgrade v2 successfully completed !!" ] ||
    fail "last line: $(printf '%s\n' "$out" | tail -1)"
  out=$(env "$@" "$FLEETCLI" gauges --root "$sim" --json)
  [ "$(printf '%s' "$out" | jq '[.entries[] | select(.gauge.release == "upgrade-v2")] | length')" = 10 ] ||
    fail "after: $(printf '%s' "$out" | jq -c '[.entries[].gauge.release]')"
  ok
}

where="inside the prefix (C:)"
sim="$prefix/drive_c/FS9 Folder/Flight Simulator 9"
mkdir -p "$prefix/drive_c/FS9 Folder"
demo "$sim" "$standin"
# No WINEPREFIX: the prefix is the one that holds the simulator folder.
upgrades "$sim" -u WINEPREFIX HOME="$WORK/home"
[ ! -e "$WORK/home/.wine" ] || fail "used the default prefix instead of the one holding the folder"

where="outside any prefix (Z:, WINEPREFIX)"
sim="$WORK/outside/Flight Simulator 9"
mkdir -p "$WORK/outside"
demo "$sim" "$standin"
upgrades "$sim" WINEPREFIX="$prefix"

echo "gauges_headless: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
