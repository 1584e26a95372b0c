#!/usr/bin/env bash
# Two fleetcli.exe under Wine writing one profile file at the same time: the
# lock of a write (a byte-range lock on the hidden lock file beside the file)
# serialises them, so no update is lost and nothing is left beside the file.
# The file is then read back by the Linux fleetcli.
set -u
: "${FLEETCLI:?}"
source "${FLEET_SOURCE_DIR:?}/tools/wine-common.sh"
wine_fleetcli_or_skip

work=$(mktemp -d)
# A Wine prefix of its own: nothing another test does to a shared prefix
# (ending its Wine session) can cut a write short here.
export WINEPREFIX="$work/prefix" WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$work"' EXIT
file="$work/Prefs.cfg"
printf '[Common]\r\nUnitSystem=0\r\n' >"$file"
winfile="Z:$(echo "$file" | tr / '\\')"
export WINEDEBUG=-all
wine_boot_prefix "$WINEPREFIX/wineboot.log" || { echo "FAIL: wineboot"; exit 1; }

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

writes=8
writer() {
  local i
  for i in $(seq 1 "$writes"); do
    wine "$exe" ini set "$winfile" Common "Writer$1.$i=$i" >/dev/null || echo "writer $1: write $i failed" >&2
  done
}
wine "$exe" --version >/dev/null 2>&1  # starts the Wine server once, before the race
writer 0 2>"$work/err0" &
writer 1 2>"$work/err1" &
wait
[ -s "$work/err0" ] || [ -s "$work/err1" ] && fail "a write failed: $(cat "$work/err0" "$work/err1")"

lost=0
for w in 0 1; do
  for i in $(seq 1 "$writes"); do
    got=$("$FLEETCLI" ini get "$file" Common "Writer$w.$i")
    [ "$got" = "$i" ] || lost=$((lost + 1))
  done
done
[ "$lost" -eq 0 ] || fail "$lost of $((2 * writes)) updates lost"
[ "$("$FLEETCLI" ini get "$file" Common UnitSystem)" = "0" ] || fail "UnitSystem lost"
left=$(ls -A "$work" | grep -v -e '^Prefs.cfg$' -e '^err[01]$' -e '^prefix$')
[ -z "$left" ] || fail "left beside the file: $left"

echo "2 Wine writers x $writes writes: $lost updates lost"
[ "$failures" -eq 0 ] && echo "ok"
exit $((failures > 0))
