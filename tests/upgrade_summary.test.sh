#!/usr/bin/env bash
# tools/upgrade-summary.sh, which ./run.sh prints after an upgrade instead of
# the run's hundreds of lines: the counts of the golden demo run, of a second
# run that finds everything done, and of a run with a failed entry.
set -u
SRC=${FLEET_SOURCE_DIR:?}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL [$where]: $*"; failures=$((failures + 1)); }

# expect WHAT COUNT: the summary line WHAT shows COUNT.
expect() {
  local got
  got=$(printf '%s\n' "$summary" | sed -n "s/^  $1: *//p")
  [ "$got" = "$2" ] || fail "$1: [$got], expected [$2]"
}

where="the demo run (CRLF, as the install log)"
sed 's/$/\r/' "$SRC/tests/fixtures/gauges/demo-upgrade.lines" >"$WORK/log"
summary=$("$SRC/tools/upgrade-summary.sh" "$WORK/log")
expect "gauges upgraded" 10
expect "already Upgrade v2" 0
expect "not installed (skipped)" 0
expect "failed" 0
expect "gauges backed up (.upg1)" 10
expect "aircraft.cfg backed up" 8
expect "aircraft.cfg keys added" 8
[ "$(printf '%s\n' "$summary" | wc -l)" -le 8 ] || fail "more than a short summary: $summary"

where="a second run"
for name in A318CFM A319CFM; do
  printf 'Upgrade v2 already installed.\n%s successfully upgraded in v2.\n' "$name"
done >"$WORK/again"
printf 'A321IAE_Tessary gauge not installed, skipping\nFatal error for A320NightPanel_Tessary\n' >>"$WORK/again"
summary=$("$SRC/tools/upgrade-summary.sh" "$WORK/again")
expect "gauges upgraded" 0
expect "already Upgrade v2" 2
expect "not installed (skipped)" 1
expect "failed" 1
expect "gauges backed up (.upg1)" 0

# The installer's demo no longer prints a line per list change.
where="run-installer.sh"
grep -q 'progress list: ' "$SRC/tools/run-installer.sh" && fail "still prints the list's line count"

echo "upgrade_summary: $failures failure(s)"
[ "$failures" -eq 0 ]
