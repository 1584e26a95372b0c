#!/bin/bash
# fleetcli loadsheet on the demo folder: the saved payload, the plan and the
# weights against the limits as text and JSON, and the exit codes the help
# promises (0 every limit holds, 3 not installed, 4 a limit exceeded, 5 the
# tanks can not take the fuel); hostile entries for it and "fleetcli fuel". FLEETCLI is the program; FLEET_RUNNER, when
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
# zero fuel weight 55231 kg; its max_gross_weight of 169756 lb is 77000 kg,
# the maximum take-off weight of two A320 variants: the one with the lower
# limits (MZFW 61000, MLW 64500) is in force.
# 500 NM at 35000 ft: fuel on board 5320, trip 3924.
loadsheet --aircraft A320 --distance 500 --altitude 35000
expect_rc 0
expect_line "TOTAL TRAFFIC LOAD 128 13001"
expect_line "ZERO FUEL WEIGHT 55231 61000 5769 L"
expect_line "TAKE OFF WEIGHT 60351 77000 16649"
expect_line "LANDING WEIGHT 56427 64500 8073"
expect_line "UNDERLOAD BEFORE LMC 5769"
expect_line "LIMITS A320-200 77/64.5/61 t"
expect_line "From aircraft.cfg, max_gross_weight 169756 lb (77000 kg)"
expect_line " 2 variants have this MTOW; the lowest limits apply"

loadsheet --aircraft a320 --distance 500 --altitude 35000 --json
expect_rc 0
expect_json zeroFuelWeightKg 55231
expect_json takeOffWeightKg 60351
expect_json landingWeightKg 56427
expect_json variant '"A320-200 77/64.5/61 t"'
expect_json variantChoice '"matched"'
expect_json variantsWithThisTakeOffWeight 2
expect_json cfgMaxGrossWeightLb 169756
expect_json cfgMaxGrossWeightKg 77000
expect_json unchecked '""'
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

# The demo's 77000 kg is no A318 variant: its default variant, WV000
# (59000 kg), which the loadsheet names and says why; 2500 NM exceed it.
loadsheet --aircraft A318 --distance 2500 --altitude 37000 --json
expect_rc 4
expect_json maxTakeOffWeightKg 59000
expect_json variant '"A318-100 WV000"'
expect_json variantChoice '"not matched"'
loadsheet --aircraft A318 --distance 2500 --altitude 37000
expect_rc 4
expect_line "LIMITS A318-100 WV000"
expect_line "Default variant: no A318 weight variant matches aircraft.cfg"
expect_line " max_gross_weight 169756 lb (77000 kg)"

# The variant's landing and zero fuel limits come with it: an A321 at 83 t
# (182984 lb) is checked against 73500 and 69500 kg, not the 89 t variant's
# 75500 and 71500; no max_gross_weight: the default variant, whose landing and
# zero fuel limits no public source that was read confirms.
a321="$work/sim/Aircraft/Tessary Zel A321/Aircraft.cfg"
sed -i 's/^max_gross_weight = .*/max_gross_weight = 182984/' "$a321"
loadsheet --aircraft A321 --distance 500 --altitude 35000 --json
expect_json maxTakeOffWeightKg 83000
expect_json maxLandingWeightKg 73500
expect_json maxZeroFuelWeightKg 69500
expect_json variantChoice '"matched"'
sed -i '/^max_gross_weight = /d' "$a321"
loadsheet --aircraft A321 --distance 500 --altitude 35000 --json
expect_json variant '"A321-200 WV000"'
expect_json variantChoice '"absent"'
expect_json unchecked '"MLW, MZFW"'
expect_json cfgMaxGrossWeightLb null
loadsheet --aircraft A321 --distance 500 --altitude 35000
expect_line "NOTE Not checked against a public source: MLW, MZFW"
expect_line "Default variant: no max_gross_weight in aircraft.cfg"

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

# Hostile entries for both commands. Each row: the command and its arguments
# (as the shell would split them) | the exit code | a part of what it printed
# (stderr for a refusal, which prints nothing on stdout). Numbers are decimal
# only, and every entry is bounded so that no weight can overflow.
FLIGHT="--aircraft A320 --altitude 35000"
while IFS='|' read -r args rc part; do
  eval "argv=($args)"
  if [[ ${argv[0]} == fuel ]]; then
    OUT=$("${RUNNER[@]}" "$FLEETCLI" "${argv[@]}" 2>"$work/err")
    RC=$?
    OUT=${OUT//$'\r'/}
    ERR=$(tr -d '\r' <"$work/err")
  else
    loadsheet "${argv[@]:1}"
  fi
  if [[ $RC -ne $rc ]]; then
    bad "exit $RC, expected $rc: $args"
  elif [[ $rc -eq 2 && -n $OUT ]]; then
    bad "printed a result despite bad input: $args"
  elif [[ $OUT$ERR != *"$part"* ]]; then
    bad "no \"$part\" for: $args"
  else
    ok
  fi
done <<ROWS
fuel $FLIGHT --distance 273463859 --zfw 60000|2|--distance: "273463859" is not a whole number from 1 to 10800 NM
fuel $FLIGHT --distance 500 --zfw 2147000000|2|--zfw: "2147000000" is not a whole number from 1 to 999999 kg
fuel $FLIGHT --distance 0x10 --zfw 60000|2|--distance: "0x10" is not a whole number
fuel $FLIGHT --distance 1e3 --zfw 60000|2|--distance: "1e3" is not a whole number
fuel $FLIGHT --distance ' 5' --zfw 60000|2|--distance: " 5" is not a whole number
fuel $FLIGHT --distance '5 ' --zfw 60000|2|--distance: "5 " is not a whole number
fuel $FLIGHT --distance '' --zfw 60000|2|--distance: "" is not a whole number
fuel $FLIGHT --distance ٣ --zfw 60000|2|is not a whole number from 1 to 10800 NM
fuel $FLIGHT --distance 99999999999 --zfw 60000|2|--distance: "99999999999" is not a whole number
fuel $FLIGHT --distance 10801 --zfw 60000|2|from 1 to 10800 NM
fuel --aircraft A320 --distance 500 --altitude 45001 --zfw 60000|2|--altitude: "45001" is not a whole number from 1 to 45000 ft
fuel $FLIGHT --distance 500 --zfw 60000 --cost-index 1000|2|--cost-index: "1000" is not a whole number from 1 to 999
fuel $FLIGHT --distance 500 --zfw 60000 --cost-index 0x1|2|--cost-index: "0x1" is not a whole number
fuel $FLIGHT --distance 500 --zfw 60000 --taxi -1|2|--taxi: "-1" is not a whole number from 0 to 999999 kg
fuel $FLIGHT --distance 500 --zfw 60000 --reserve 101|2|--reserve: "101" is not a whole number from 0 to 100 %
fuel $FLIGHT --distance 500 --zfw 60000 --final 1000000 --unit lb|2|--final: "1000000" is not a whole number from 0 to 999999 lb
fuel $FLIGHT --distance 500 --zfw 60000 --taxi +-5|2|--taxi: "+-5" is not a whole number
fuel $FLIGHT --distance -0 --zfw 60000|2|Missing or not greater than 0: --distance.
fuel $FLIGHT --distance 010 --zfw 60000|0|A320: 10 NM at 35000 ft
fuel $FLIGHT --distance +500 --zfw 060000|0|zero fuel weight 60000 kg
loadsheet $FLIGHT --distance 273463859|2|--distance: "273463859" is not a whole number from 1 to 10800 NM
loadsheet $FLIGHT --distance 500 --zfw 2147000000|2|--zfw: "2147000000" is not a whole number from 1 to 999999 kg
loadsheet $FLIGHT --distance 0x10|2|--distance: "0x10" is not a whole number
loadsheet $FLIGHT --distance 500 --cost-index 1e2|2|--cost-index: "1e2" is not a whole number
loadsheet $FLIGHT --distance 010|0|FLIGHT  10 NM  FL350
loadsheet --aircraft A320 --distance 10800 --altitude 45000 --cost-index 999 --zfw 999999 --taxi 999999 --reserve 100 --final 999999|4|MTOW EXCEEDED BY
loadsheet --aircraft A320 --distance 10800 --altitude 45000 --cost-index 999 --zfw 999999 --taxi 999999 --reserve 100 --final 999999 --unit lb|4|MTOW EXCEEDED BY
ROWS

# The largest entries: exact and positive weights (take-off = zero fuel +
# fuel on board - taxi; landing = take-off - trip), every limit exceeded.
loadsheet --aircraft A320 --distance 10800 --altitude 45000 --cost-index 999 --zfw 999999 --taxi 999999 --reserve 100 \
  --final 999999 --json
expect_rc 4
fob=$(sed -n 's/^ *"fuelOnBoardKg": \([0-9]*\),$/\1/p' <<<"$OUT")
trip=$(sed -n 's/^ *"tripFuelKg": \([0-9]*\),$/\1/p' <<<"$OUT")
if [[ -n $fob && -n $trip ]]; then ok; else bad "no fuel on board or trip fuel"; fi
expect_json takeOffWeightKg "$((999999 + ${fob:-0} - 999999))"
expect_json landingWeightKg "$((${fob:-0} - ${trip:-0}))"
expect_json anyExceeded true

# A saved payload whose zero fuel weight is beyond the range (a hand-edited
# empty weight) is refused unless --zfw replaces it.
cfg="$work/sim/Aircraft/Tessary Zel A320/Aircraft.cfg"
cp "$cfg" "$work/a320.cfg"
sed -i 's/^empty_weight = .*/empty_weight = 99999999.0/' "$cfg"
loadsheet $FLIGHT --distance 500
expect_rc 2
if [[ $ERR == *"the zero fuel weight of the saved payload, "*" kg, is not a whole number from 1 to 999999 kg: give --zfw"* ]]
then ok; else bad "no refusal of the saved payload's zero fuel weight"; fi
loadsheet $FLIGHT --distance 500 --zfw 60000
expect_rc 0
expect_line "NOTE: THE LOAD ABOVE MAKES A ZERO FUEL WEIGHT OF 45373001;"
cp "$work/a320.cfg" "$cfg"

OUT=$("${RUNNER[@]}" "$FLEETCLI" loadsheet --help 2>&1)
RC=0
if grep -qF "4 a weight is above its limit" <<<"${OUT//$'\r'/}"; then ok; else bad "the help does not name exit code 4"; fi
if grep -qF "times 0.45359237, rounded to the kilogram, selects the" <<<"${OUT//$'\r'/}"; then ok
else bad "the help does not document the variant selection"; fi

echo "loadsheet_cli: $passes passed, $failures failed"
[[ $failures -eq 0 ]]
