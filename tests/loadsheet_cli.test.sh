#!/bin/bash
# fleetcli loadsheet on the demo folder: the saved payload, the plan and the
# weights against the limits as text and JSON, and the exit codes the help
# promises (0 every limit holds, 3 not installed, 4 a limit exceeded, 5 the
# tanks can not take the fuel). FLEETCLI is the program; FLEET_RUNNER, when
# set, is a command that runs it (e.g. wine for the Windows build).
set -u

: "${FLEETCLI:?FLEETCLI must name the fleetcli program}"
: "${FLEET_SOURCE_DIR:?FLEET_SOURCE_DIR must name the source tree}"
read -r -a RUNNER <<<"${FLEET_RUNNER:-}"

source "$(dirname "${BASH_SOURCE[0]}")/cli_checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$FLEET_SOURCE_DIR/tools/make-demo.sh" "$work/sim" >/dev/null
rm -rf "$work/sim/Aircraft/Tessary Zel A319CJ"

# loadsheet ARGS...: sets OUT, ERR (carriage returns removed) and RC.
loadsheet() {
  OUT=$("${RUNNER[@]}" "$FLEETCLI" loadsheet --root "$work/sim" "$@" 2>"$work/err")
  RC=$?
  OUT=${OUT//$'\r'/}
  ERR=$(tr -d '\r' <"$work/err")
}

# expect_line TEXT: OUT has a line that reads TEXT once runs of blanks are
# squeezed to one.
expect_line() {
  if sed -e 's/  */ /g' <<<"$OUT" | grep -qxF -- "$1"; then ok; else bad "no line \"$1\""; fi
}

# The demo A320: 12 + 116 passengers, holds 1496 + 1905 kg, empty 42230 kg:
# zero fuel weight 55231 kg; its max_gross_weight of 169756 lb is 77001 kg.
# 500 NM at 35000 ft: fuel on board 5320, trip 3924.
loadsheet --aircraft A320 --distance 500 --altitude 35000
expect_rc 0
expect_line "TOTAL TRAFFIC LOAD 128 13001"
expect_line "ZERO FUEL WEIGHT 55231 61000 5769 L"
expect_line "TAKE OFF WEIGHT 60351 77001 16650"
expect_line "LANDING WEIGHT 56427 64500 8073"
expect_line "UNDERLOAD BEFORE LMC 5769"
expect_line "MTOW 77001 kg from aircraft.cfg (max_gross_weight 169756 lb)"

loadsheet --aircraft a320 --distance 500 --altitude 35000 --json
expect_rc 0
expect_json zeroFuelWeightKg 55231
expect_json takeOffWeightKg 60351
expect_json landingWeightKg 56427
expect_json takeOffFromCfg true
expect_json limiting '"MZFW"'
expect_json anyExceeded false

# In pounds: each kilogram figure times the pound display factor.
loadsheet --aircraft A320 --distance 500 --altitude 35000 --unit lb
expect_rc 0
expect_line "ALL WEIGHTS IN POUNDS"
expect_line "ZERO FUEL WEIGHT 121761 134479 12718 L"

# A zero fuel weight above the limit: the loadsheet is printed, exit 4.
loadsheet --aircraft A320 --distance 500 --altitude 35000 --zfw 62000
expect_rc 4
expect_line "ZERO FUEL WEIGHT 62000 61000 -1000 OVER L"
expect_line "MZFW EXCEEDED BY 1000 KG"

# The A318 has no sensible max_gross_weight in the demo (77001 kg is above
# its heaviest variant): the table's 59000 kg; 2500 NM exceed it.
loadsheet --aircraft A318 --distance 2500 --altitude 37000 --json
expect_rc 4
expect_json maxTakeOffWeightKg 59000
expect_json takeOffFromCfg false

# Every limit holds but the tanks can not take the fuel: exit 5.
loadsheet --aircraft A320 --distance 2500 --altitude 37000
expect_rc 5
if grep -qF "can not take enough fuel" <<<"$ERR"; then ok; else bad "no capacity message"; fi

# Not installed, bad input.
loadsheet --aircraft ACJ --distance 500 --altitude 35000
expect_rc 3
loadsheet --aircraft A320 --altitude 35000
expect_rc 2
[[ -z $OUT ]] && ok || bad "output despite bad input"

OUT=$("${RUNNER[@]}" "$FLEETCLI" loadsheet --help 2>&1)
RC=0
if grep -qF "4 a weight is above its limit" <<<"${OUT//$'\r'/}"; then ok; else bad "the help does not name exit code 4"; fi

echo "loadsheet_cli: $passes passed, $failures failed"
[[ $failures -eq 0 ]]
