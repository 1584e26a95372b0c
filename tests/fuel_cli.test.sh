#!/bin/bash
# fleetcli fuel: the fuel planner's numbers and messages from the command line.
# FLEETCLI is the program; FLEET_RUNNER, when set, is a command that runs it
# (e.g. wine for the Windows build).
set -u

: "${FLEETCLI:?FLEETCLI must name the fleetcli program}"
read -r -a RUNNER <<<"${FLEET_RUNNER:-}"

source "$(dirname "${BASH_SOURCE[0]}")/cli_checks.sh"

# fuel ARGS...: runs "fleetcli fuel ARGS..."; sets OUT, ERR (carriage returns
# removed) and RC.
fuel() {
  local errfile
  errfile=$(mktemp)
  OUT=$("${RUNNER[@]}" "$FLEETCLI" fuel "$@" 2>"$errfile")
  RC=$?
  OUT=${OUT//$'\r'/}
  ERR=$(tr -d '\r' <"$errfile")
  rm -f "$errfile"
}

# expect_line TEXT: OUT has a line that reads TEXT once runs of blanks are
# squeezed to one and leading blanks removed.
expect_line() {
  if sed -e 's/  */ /g' -e 's/^ //' <<<"$OUT" | grep -qxF -- "$1"; then ok; else bad "no line \"$1\""; fi
}

WARNING="This aircraft can not take enough fuel for this trip !!"
MANDATORY="All the mandatory fields must be filled."

# The reference flight: A320, 500 NM, 35000 ft, cost index 50 (default), ZFW
# 60000 kg, taxi 200, reserve 5 %, final 1000 (defaults).
fuel --aircraft A320 --distance 500 --altitude 35000 --zfw 60000
expect_rc 0
expect_line "Taxi Fuel 200 kg"
expect_line "Trip Fuel 4135 kg"
expect_line "Route Reserve 206 kg (5 %)"
expect_line "Final Fuel 1000 kg"
expect_line "FOB 5541 kg"
expect_line "LEFT outer 0 (0.0%)"
expect_line "LEFT inner 2770 (51.0%)"
expect_line "CENTER 1 (0.0%)"
expect_line "RIGHT inner 2770 (51.0%)"
expect_line "RIGHT outer 0 (0.0%)"
expect_no_line "$WARNING"

# The same in JSON, every field of the plan in kilograms.
fuel --aircraft a320 --distance 500 --altitude 35000 --cost-index 50 --zfw 60000 --taxi 200 --reserve 5 \
  --final 1000 --json
expect_rc 0
expect_json tripFuelKg 4135
expect_json routeReserveKg 206
expect_json fuelOnBoardKg 5541
expect_json innerTankKg 2770
expect_json innerRatio '0\.509659[0-9]*'
expect_json hasOuterTanks true
expect_json outerTankKg 0
expect_json outerRatio '0\.0'
expect_json centerTankKg 1
expect_json centerRatio '0\.000154[0-9]*'
expect_json exceedsCapacity false

# Cost index and distance change the trip fuel.
for case in "1 500 3912" "100 500 4330" "999 500 4480" "50 100 1738" "50 1 1183"; do
  read -r ci nm trip <<<"$case"
  fuel --aircraft A320 --distance "$nm" --altitude 35000 --cost-index "$ci" --zfw 60000 --json
  expect_json tripFuelKg "$trip"
done

# Capacity exceeded: the plan is shown with the tanks full, then the warning.
fuel --aircraft A320 --distance 2500 --altitude 37000 --zfw 60000
expect_rc 3
expect_line "Trip Fuel 19249 kg"
expect_line "Route Reserve 962 kg (5 %)"
expect_line "FOB 21411 kg"
expect_line "LEFT inner 5435 (100.0%)"
expect_line "LEFT outer 691 (100.0%)"
expect_line "CENTER 6476 (100.0%)"
if [[ $(tail -n 1 <<<"$OUT") == "$WARNING" ]]; then ok; else bad "the warning is not the last line"; fi
fuel --aircraft A320 --distance 2500 --altitude 37000 --zfw 60000 --json
expect_rc 3
expect_json exceedsCapacity true
expect_json centerTankKg 6476
if [[ $ERR == "$WARNING" ]]; then ok; else bad "JSON mode: the warning is not on stderr"; fi

# The A321 has no outer tanks.
fuel --aircraft A321 --distance 1500 --altitude 35000 --zfw 70000
expect_rc 0
expect_line "Trip Fuel 12151 kg"
expect_line "FOB 13958 kg"
expect_line "LEFT outer ---"
expect_line "RIGHT outer ---"
expect_line "LEFT inner 6084 (100.0%)"
expect_line "CENTER 1790 (27.8%)"
fuel --aircraft A321 --distance 1500 --altitude 35000 --zfw 70000 --json
expect_json hasOuterTanks false

# The ACJ's large center tank takes it.
fuel --aircraft ACJ --distance 2500 --altitude 39000 --zfw 60000
expect_rc 0
expect_line "Trip Fuel 20698 kg"
expect_line "FOB 22932 kg"
expect_line "CENTER 10680 (91.1%)"
expect_no_line "$WARNING"

# No reserve, no taxi, no final.
fuel --aircraft A320 --distance 500 --altitude 35000 --zfw 60000 --taxi 0 --reserve 0 --final 0 --json
expect_json routeReserveKg 0
expect_json fuelOnBoardKg 4135

# Pounds: entries converted to kilograms (132275 lb is 59999 kg, the default
# taxi 440 lb is 199 kg, final 2204 lb is 999 kg: fuel on board 4135 + 206 + 199 +
# 999 = 5539 kg), results shown in pounds.
fuel --aircraft A320 --distance 500 --altitude 35000 --zfw 132275 --unit lb --json
expect_rc 0
expect_json tripFuelKg 4135
expect_json fuelOnBoardKg 5539
fuel --aircraft A320 --distance 500 --altitude 35000 --zfw 132275 --unit lb
expect_line "Taxi Fuel 440 lb"
expect_line "Trip Fuel 9115 lb"
expect_line "Final Fuel 2204 lb"
expect_line "FOB 12211 lb"
expect_line "LEFT inner 6104 (50.9%)"
expect_line "CENTER 2 (0.0%)"
# The kilograms of the reference flight entered as pounds by hand.
fuel --aircraft A320 --distance 500 --altitude 35000 --zfw 132276 --taxi 441 --final 2205 --unit lb --json
expect_json fuelOnBoardKg 5541

# Mandatory entries missing or not above 0: the planner's message, naming the
# options it is about, and nothing computed. Each row: arguments | options named.
for row in "--altitude 35000 --zfw 60000|--distance" \
  "--distance 500 --zfw 60000|--altitude" \
  "--distance 500 --altitude 35000|--zfw" \
  "--distance 0 --altitude 35000 --zfw 60000|--distance" \
  "--distance -5 --altitude 35000 --zfw 60000|--distance" \
  "--distance 500 --altitude 0 --zfw 60000|--altitude" \
  "--distance 500 --altitude 35000 --zfw 60000 --cost-index 0|--cost-index" \
  "--distance 500 --altitude 35000 --zfw 0|--zfw" \
  "--distance 500 --altitude 35000 --zfw 2 --unit lb|--zfw (comes to 0 kg)" \
  "--zfw 60000|--distance, --altitude" \
  "--cost-index 0|--distance, --altitude, --cost-index, --zfw"; do
  args=${row%%|*}
  named=${row#*|}
  read -r -a argv <<<"$args"
  fuel --aircraft A320 "${argv[@]}"
  if [[ $RC -ne 0 && -z $OUT && $ERR == *"$MANDATORY Missing or not greater than 0: $named."* ]]; then ok
  else bad "no mandatory-fields refusal naming $named for: $args ($ERR)"; fi
done

# Other bad input: refused with a non-zero exit and nothing on stdout.
for args in "--aircraft A322 --distance 500 --altitude 35000 --zfw 60000" \
  "--distance 500 --altitude 35000 --zfw 60000" \
  "--aircraft A320 --distance 500 --altitude 35000 --zfw 60000 --unit st" \
  "--aircraft A320 --distance 500 --altitude 35000 --zfw 60000 --taxi -1" \
  "--aircraft A320 --distance 500 --altitude 35000 --zfw 60000 --reserve -5" \
  "--aircraft A320 --distance 500 --altitude 35000 --zfw 60000 --final -1000" \
  "--aircraft A320 --distance 5e2 --altitude 35000 --zfw 60000" \
  "--aircraft A320 --distance 99999999999 --altitude 35000 --zfw 60000"; do
  read -r -a argv <<<"$args"
  fuel "${argv[@]}"
  if [[ $RC -ne 0 && -z $OUT && -n $ERR ]]; then ok; else bad "not refused: $args"; fi
done

# Every key the JSON prints is described in the help.
fuel --help
HELP=$OUT
fuel --aircraft A320 --distance 500 --altitude 35000 --zfw 60000 --json
KEYS=$(jq -r 'keys_unsorted | .[]' <<<"$OUT")
if [ "$(wc -l <<<"$KEYS")" -ge 10 ]; then ok; else bad "too few JSON keys: $KEYS"; fi
for key in $KEYS; do
  if [[ $HELP == *"$key"* ]]; then ok; else bad "the help does not describe the JSON key $key"; fi
done

echo "fuel_cli: $passes passed, $failures failed"
[[ $failures -eq 0 ]]
