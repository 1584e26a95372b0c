#!/usr/bin/env bash
# fleetcli.exe under Wine on simulator folders whose names hold spaces and
# letters beyond ASCII: Latin-1 ("FS9 Jürgen"), and Greek, CJK and a letter
# outside the Basic Multilingual Plane, which no ANSI code page holds. Every
# command that takes a root or a file reads and writes the files below it
# (read back by the Linux fleetcli), and the paths it prints, redirected to a
# file, are the UTF-8 text of the folder's name.
set -u
: "${FLEETCLI:?}"
source "${FLEET_SOURCE_DIR:?}/tools/wine-common.sh"
wine_fleetcli_or_skip
command -v jq >/dev/null || { echo "jq is needed"; exit 1; }

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
# A locale whose Windows ANSI code page (1252) cannot hold the Greek name and
# spells "ü" as one byte that is not UTF-8: a program taking its arguments
# from the narrow command line misses both folders.
export LC_ALL=C.UTF-8
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$work"' EXIT
wine_boot_prefix "$work/wineboot.log" || { echo "FAIL: wineboot"; exit 1; }
# One Wine server for all the runs below (ended by the trap): without it each
# run starts the server and the prefix's services anew, seconds on a busy machine.
wineserver -p

failures=0
where=setup
fail() {
  echo "FAIL [$where]: $*"
  echo "  stdout: ${OUT:-}"
  echo "  stderr: ${ERR:-}"
  failures=$((failures + 1))
}

# run ARGS...: fleetcli.exe ARGS; OUT and ERR with Linux line ends, RC.
run() {
  where="$name: $*"
  wine "$exe" "$@" >"$work/out" 2>"$work/err"
  RC=$?
  OUT=$(tr -d '\r' <"$work/out")
  ERR=$(tr -d '\r' <"$work/err")
}
expect_rc() { [[ $RC -eq $1 ]] || fail "exit code $RC, expected $1"; }
expect_out() { [[ $OUT == "$1" ]] || fail "output is not \"$1\""; }
expect_err_has() { [[ $ERR == *"$1"* ]] || fail "no \"$1\" on standard error"; }
# expect_jq FILTER EXPECTED: the filter on the JSON output gives EXPECTED.
expect_jq() {
  local got
  got=$(jq -c "$1" <<<"$OUT" 2>/dev/null)
  [[ $got == "$2" ]] || fail "$1 is $got, expected $2"
}
# expect_same WHAT GOT EXPECTED: what the Linux fleetcli reads from below the root.
expect_same() { [[ $2 == "$3" ]] || fail "$1 is \"$2\", expected \"$3\""; }

# The gauge catalogue's ten entries, each with the same action and release.
ten() { jq -cn --arg a "$1" --arg r "$2" '[range(10) | [$a, $r]]'; }

for name in "FS9 Jürgen" "Flugsimulator Ωμέγα 飛行 🛫"; do
  sim="$work/$name"
  win="Z:${sim//\//\\}"
  "$FLEET_SOURCE_DIR/tools/make-demo.sh" "$sim" "$FLEET_WINDOWS_BIN/gaugepatcher/gp_patch_standin.exe" >/dev/null
  prefs="$sim/Tessary/Vantor/Prefs.cfg"
  printf '[Common]\r\nUnitSystem=1\r\nPanelVolume=40\r\n' >"$prefs"
  cfg="$sim/Aircraft/Tessary Zel A320/Aircraft.cfg"
  wincfg="$win\\Aircraft\\Tessary Zel A320\\Aircraft.cfg"

  run ini get "$win\\Tessary\\Vantor\\Prefs.cfg" Common PanelVolume
  expect_rc 0
  expect_out 40

  run ini set "$wincfg" Fleet "Folder=$name"
  expect_rc 0
  expect_same "Fleet/Folder" "$("$FLEETCLI" ini get "$cfg" Fleet Folder)" "$name"

  run payload show --root "$win" --aircraft A320 --json
  expect_rc 0
  expect_jq '.state.isInstalled' true
  expect_jq '.files.mainCfgFile' "$(jq -cn --arg f "$wincfg" '$f')"
  expect_jq '.CurrentZfwKg' "$("$FLEETCLI" payload show --root "$sim" --aircraft A320 --json | jq -c .CurrentZfwKg)"

  run payload set --root "$win" --aircraft A320 --business 3
  expect_rc 0
  expect_same "A320 business" "$("$FLEETCLI" payload show --root "$sim" --aircraft A320 --json | jq -c .state.businessPax)" 3

  # The loadsheet of the Linux build on the same folder, to the byte.
  run loadsheet --root "$win" --aircraft A320 --distance 600 --altitude 35000 --json
  expect_rc 0
  expect_same "loadsheet" "$OUT" "$("$FLEETCLI" loadsheet --root "$sim" --aircraft A320 --distance 600 --altitude 35000 --json)"

  run prefs show --root "$win" --json
  expect_rc 0
  expect_jq '[.exists, .preferences.UnitSystem.value, .preferences.PanelVolume.value]' '[true,1,40]'

  run prefs set --root "$win" UnitSystem=0
  expect_rc 0
  expect_same "UnitSystem" "$("$FLEETCLI" ini get "$prefs" Common UnitSystem)" 0

  # The dry run, the upgrade itself (the stand-in patching program started
  # from below the root, given paths below it) and the dry run after it.
  run gauges --root "$win" --json
  expect_rc 0
  expect_jq '[.entries[] | [.action, .gauge.release]]' "$(ten upgrade upgrade-v1)"
  run gauges upgrade --root "$win"
  expect_rc 0
  [[ -s "$sim/VantorUpgrade/Install_v2_Vol1.log" ]] || fail "no install log below the root"
  run gauges --root "$win" --json
  expect_rc 0
  expect_jq '[.entries[] | [.action, .gauge.release]]' "$(ten nothing upgrade-v2)"

  # On a terminal (which Wine makes a Windows console) the name shows as on a
  # pipe. Wine's console shows no letter beyond the BMP: only the part of the
  # name before one is looked for.
  if command -v script >/dev/null; then
    where="$name: payload show on a console"
    OUT=$(script -qec "$(printf '%q ' wine "$exe" payload show --root "$win" --aircraft A320)" /dev/null </dev/null)
    ERR=""
    [[ $OUT == *"main file: ${win%% 🛫}"* ]] || fail "the console does not show the folder's name"
  fi

  # A message names the path as the folder is named.
  rm -r "$sim/Aircraft/Tessary Zel A318"
  run payload show --root "$win" --aircraft A318
  expect_rc 3
  expect_err_has "$win\\Aircraft\\Tessary Zel A318\\Aircraft.cfg"
done

[ "$failures" -eq 0 ] && echo "ok"
exit $((failures > 0))
