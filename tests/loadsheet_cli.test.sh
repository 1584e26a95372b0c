#!/bin/bash
# fleetcli loadsheet on the demo folder: the saved payload, the plan and the
# weights against the limits as text and JSON, and the exit codes the help
# promises (0 every limit holds, 3 not installed, 4 a limit exceeded, 5 the
# tanks can not take the fuel); the balance section and its JSON against the
# CGs worked out here from the aircraft.cfg; hostile entries for it and
# "fleetcli fuel". FLEETCLI is the program; FLEET_RUNNER, when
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

# expect_text TEXT: OUT, its lines joined and runs of blanks squeezed, holds
# TEXT (a warning wrapped over several lines).
expect_text() {
  if tr '\n' ' ' <<<"$OUT" | sed -e 's/  */ /g' | grep -qF -- "$1"; then ok; else bad "no \"$1\""; fi
}

# adds_up: every total of OUT's loadsheet is the sum of the lines printed
# above it: traffic load, dry operating weight, zero fuel, take-off fuel,
# take-off and landing weights, and each margin.
adds_up() {
  local sums
  sums=$(sed -e 's/  */ /g' <<<"$OUT" | awk '
    function last(s,  n, f) { n = split(s, f, " "); return f[n] + 0 }
    /^ (BUSINESS|ECONOMY|CREW|GUESTS|FORWARD HOLD|AFT HOLD) / { load += last($0) }
    /^TOTAL TRAFFIC LOAD / { traffic = last($0); if (traffic != load) print "traffic " traffic " != " load }
    /^ (EMPTY WEIGHT|STATION [0-9]+)/ { dow += last($0); listed = 1 }
    /^DRY OPERATING WEIGHT / { d = last($0); if (listed && d != dow) print "DOW " d " != " dow; if (!listed) dow = d }
    /^FUEL ON BOARD / { fob = last($0) } /^TAXI FUEL / { taxi = last($0) } /^TRIP FUEL / { trip = last($0) }
    /^TAKE OFF FUEL / { tof = last($0); if (tof != fob - taxi) print "TOF " tof " != " fob - taxi }
    /^(ZERO FUEL|TAKE OFF|LANDING) WEIGHT [-0-9]/ {
      sub(/ OVER/, ""); sub(/ L$/, ""); n = split($0, f, " "); a = f[n-2]; m = f[n-1]; g = f[n]
      if (g != m - a) print $0 ": margin " g " != " m - a
      if ($1 == "ZERO") { z = a; if (a != dow + traffic) print "ZFW " a " != " dow + traffic }
      if ($1 == "TAKE") { t = a; if (a != z + tof) print "TOW " a " != " z + tof }
      if ($1 == "LANDING" && a != t - trip) print "LW " a " != " t - trip
    }')
  if [[ -z $sums ]]; then ok; else bad "does not add up ($*): $sums"; fi
}

# The demo A320: 12 + 116 passengers, holds 1496 + 1905 kg, empty 42230 kg,
# the two pilots' stations 77 + 77 kg: dry operating weight 42384 kg, zero
# fuel weight 55385 kg (the payload alone, 55231 kg, + the pilots); its
# max_gross_weight of 169756 lb is 77000 kg, the maximum take-off weight of
# two A320 variants: the one with the lower limits (MZFW 61000, MLW 64500)
# is in force. 500 NM at 35000 ft, planned for the payload's 55231 kg: fuel
# on board 5320, trip 3924.
loadsheet --aircraft A320 --distance 500 --altitude 35000
expect_rc 0
expect_line "TOTAL TRAFFIC LOAD 128 13001"
expect_line " STATION 0 PILOT 77"
expect_line "DRY OPERATING WEIGHT 42384"
expect_line "ZERO FUEL WEIGHT 55385 61000 5615 L"
expect_line "TAKE OFF WEIGHT 60505 77000 16495"
expect_line "LANDING WEIGHT 56581 64500 7919"
expect_line "UNDERLOAD BEFORE LMC 5615"
expect_line "LIMITS A320-200 77/64.5/61 t"
expect_line "From aircraft.cfg, max_gross_weight 169756 lb (77000 kg)"
expect_line " 2 variants have this MTOW; the lowest limits apply"
expect_text "NOTE: THE DRY OPERATING WEIGHT HOLDS 2 STATIONS OF AIRCRAFT.CFG THAT THE PAYLOAD DOES NOT SET (154 KG), AS THE SIMULATOR CARRIES THEM: THE ZERO FUEL WEIGHT IS 154 KG ABOVE THAT OF THE PAYLOAD ALONE (EMPTY WEIGHT + TRAFFIC LOAD)."
adds_up kg

loadsheet --aircraft a320 --distance 500 --altitude 35000 --json
expect_rc 0
expect_json dryOperatingWeightKg 42384
expect_json payloadZeroFuelWeightKg 55231
expect_json zeroFuelWeightKg 55385
expect_json takeOffWeightKg 60505
expect_json landingWeightKg 56581
expect_json takeOffFromCfg true
expect_json variant '"A320-200 77/64.5/61 t"'
expect_json variantChoice '"matched"'
expect_json variantsWithThisTakeOffWeight 2
expect_json cfgMaxGrossWeightLb 169756
expect_json cfgMaxGrossWeightKg 77000
expect_json unchecked '""'
expect_json limiting '"MZFW"'
expect_json anyExceeded false

# The balance, worked out here from the aircraft.cfg itself: moments of the
# empty weight and every station (feet, pounds), the inner tanks' fuel
# (kilograms times 2.204585537918871) at LeftMain/RightMain, the MAC of a
# straight-tapered wing with LEMAC = 0 (no sweep, no apex in the demo).
# cg_of FILE INNER_KG_EACH: the CG in % MAC to a tenth.
cg_of() {
  tr -d '\r' <"$1" | awk -v inner="$2" '
    function num(s) { sub(/^[^=]*= */, "", s); return s + 0 }
    function second(s,  f) { sub(/^[^=]*= */, "", s); split(s, f, ","); return f[2] + 0 }
    /^empty_weight =/ { ew = num($0) }
    /^empty_weight_CG_position/ { ex = num($0) }
    /^station_load\./ { w += num($0); m += num($0) * second($0) }
    /^LeftMain|^RightMain/ { w += inner * 2.204585537918871; m += inner * 2.204585537918871 * num($0) }
    /^wing_area/ { area = num($0) } /^wing_span/ { span = num($0) } /^wing_root_chord/ { root = num($0) }
    END {
      w += ew; m += ew * ex
      smc = area / span; cr = root > 2 * smc ? smc : root; l = (2 * smc - cr) / cr
      mac = 2 / 3 * cr * (1 + l + l * l) / (1 + l)
      printf "%.1f\n", -(m / w) / mac * 100
    }'
}
a320cfg="$work/sim/Aircraft/Tessary Zel A320/Aircraft.cfg"
# 500 NM: 2660 kg in each inner tank, nothing in the centre: the 200 kg of
# taxi fuel and the trip fuel come from the inner tanks equally.
loadsheet --aircraft A320 --distance 500 --altitude 35000 --taxi 200 --json
expect_rc 0
trip=$(sed -n 's/^ *"tripFuelKg": \([0-9]*\),$/\1/p' <<<"$OUT")
zfw_cg=$(cg_of "$a320cfg" 0)
tow_cg=$(cg_of "$a320cfg" 2560)
lw_cg=$(cg_of "$a320cfg" "$((2560 - ${trip:-0} / 2)).$((${trip:-0} % 2 * 5))")
[[ $zfw_cg == 12.4 ]] && ok || bad "the demo's zero fuel CG worked out as $zfw_cg, not 12.4"
expect_json macFt 13.69
expect_json lemacFt 0.0
expect_json zeroFuelCgPercentMac "$zfw_cg"
expect_json takeOffCgPercentMac "$tow_cg"
expect_json landingCgPercentMac "$lw_cg"
expect_json forwardLimitPercentMac null
expect_json aftLimitPercentMac null
expect_json source '"no published limits"'
expect_json outsideLimits null
expect_json reason '""'
loadsheet --aircraft A320 --distance 500 --altitude 35000 --taxi 200
expect_line "BALANCE % MAC FWD AFT"
expect_line "ZERO FUEL WEIGHT CG $zfw_cg - -"
expect_line "TAKE OFF WEIGHT CG $tow_cg - -"
expect_line "LANDING WEIGHT CG $lw_cg - -"
expect_line "MAC 13.69 FT LEMAC 0.00 FT (DATUM 0, FWD +)"
expect_line "CG LIMITS NO PUBLISHED LIMITS: NO VERDICT"
# A station moved in the file moves the CG: economy 20 ft aft of the datum.
cp "$a320cfg" "$work/a320-balance.cfg"
sed -i 's/^station_load.5 = \([0-9]*\), 0.0,/station_load.5 = \1, -20.0,/' "$a320cfg"
moved=$(cg_of "$a320cfg" 0)
[[ $moved == 35.4 ]] && ok || bad "the moved station's CG worked out as $moved, not 35.4"
loadsheet --aircraft A320 --distance 500 --altitude 35000 --taxi 200 --json
expect_json zeroFuelCgPercentMac "$moved"
# Without the wing's area: no % MAC, and why; still exit 0 (no verdict).
sed -i '/^wing_area/d' "$a320cfg"
loadsheet --aircraft A320 --distance 500 --altitude 35000 --taxi 200 --json
expect_rc 0
expect_json macFt null
expect_json zeroFuelCgPercentMac null
expect_json landingCgPercentMac null
expect_json reason '"no wing_area in \[airplane_geometry\]"'
loadsheet --aircraft A320 --distance 500 --altitude 35000 --taxi 200
expect_line "ZERO FUEL WEIGHT CG - - -"
expect_line "NO % MAC: NO WING_AREA IN [AIRPLANE_GEOMETRY]"
cp "$work/a320-balance.cfg" "$a320cfg"

# In pounds every line that comes from outside is converted once and the
# totals are their sums; a taxi fuel typed in pounds prints as typed. Several
# flights and both header forms.
for flight in "--distance 500 --altitude 35000" "--distance 1234 --altitude 37000 --taxi 441 --zfw 121761" \
  "--distance 77 --altitude 9000 --taxi 440 --final 2205 --flight VZ12 --crew 2/4"; do
  for unit in kg lb; do
    read -r -a args <<<"$flight"
    loadsheet --aircraft A320 "${args[@]}" --unit $unit
    adds_up "$unit $flight"
  done
done
loadsheet --aircraft A320 --distance 500 --altitude 35000 --unit lb --taxi 440
expect_line "ALL WEIGHTS IN POUNDS"
expect_line "TAXI FUEL 440"
expect_line "ZERO FUEL WEIGHT 122097 134479 12382 L"

# A typed zero fuel weight that is not the load's: the weights stay the
# load's, and a warning says so (text and JSON); every limit holds.
loadsheet --aircraft A320 --distance 500 --altitude 35000 --zfw 62000
expect_rc 0
expect_line "ZERO FUEL WEIGHT 55385 61000 5615 L"
expect_text "WARNING: THE FUEL PLAN WAS MADE FOR A ZERO FUEL WEIGHT OF 62000 KG; THE SAVED LOAD MAKES 55231 KG (6769 KG MORE PLANNED)"
loadsheet --aircraft A320 --distance 500 --altitude 35000 --zfw 62000 --json
expect_json planZeroFuelWeightKg 62000
if grep -qF '"WARNING: THE FUEL PLAN WAS MADE FOR A ZERO FUEL WEIGHT OF 62000 KG' <<<"$OUT"; then ok; else bad "no JSON warning"; fi
# The load's own figure, typed in either unit, is no warning.
for zfw in "--zfw 55231" "--zfw 121761 --unit lb" "--zfw 121760 --unit lb"; do
  read -r -a args <<<"$zfw"
  loadsheet --aircraft A320 --distance 500 --altitude 35000 "${args[@]}"
  if grep -qF "WARNING" <<<"$OUT"; then bad "a warning for $zfw"; else ok; fi
done

# The flight header: given entries only, in capitals; refused entries.
loadsheet --aircraft A320 --distance 500 --altitude 35000 --flight vz123 --date 18DEC26 --registration D-AVZA \
  --from eddf --to LFPG --crew 2/4
expect_rc 0
expect_line "FLT VZ123 DATE 18DEC26 REG D-AVZA"
expect_line "FROM EDDF TO LFPG CREW 2/4"
loadsheet --aircraft A320 --distance 500 --altitude 35000 --to LFPG
expect_line "TO LFPG"
if grep -q "^FLT" <<<"$OUT"; then bad "a flight line nobody asked for"; else ok; fi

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
loadsheet $FLIGHT --distance 500 --flight 'VZ1;rm'|2|--flight: only letters, digits, blanks and - / . are allowed
loadsheet $FLIGHT --distance 500 --date 2026-12-18-MONDAY|2|--date: at most 12 characters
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
# The weights are the load's (55385 kg), whatever zero fuel weight was typed.
expect_json takeOffWeightKg "$((55385 + ${fob:-0} - 999999))"
expect_json landingWeightKg "$((55385 + ${fob:-0} - 999999 - ${trip:-0}))"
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
# With --zfw the plan is made, but the weights stay the load's: far above
# every limit, and the warning names both figures.
loadsheet $FLIGHT --distance 500 --zfw 60000
expect_rc 4
expect_text "WARNING: THE FUEL PLAN WAS MADE FOR A ZERO FUEL WEIGHT OF 60000 KG; THE SAVED LOAD MAKES 45373001 KG"
cp "$work/a320.cfg" "$cfg"

OUT=$("${RUNNER[@]}" "$FLEETCLI" loadsheet --help 2>&1)
RC=0
if grep -qF "4 a weight is above its limit" <<<"${OUT//$'\r'/}"; then ok; else bad "the help does not name exit code 4"; fi
if tr '\n' ' ' <<<"${OUT//$'\r'/}" | grep -qF "or a centre of gravity outside its published limits"; then ok
else bad "the help does not say a CG outside its limits exits 4"; fi
if grep -qF "times 0.45359237, rounded to the kilogram, selects the" <<<"${OUT//$'\r'/}"; then ok
else bad "the help does not document the variant selection"; fi
# Every key the JSON prints (of two types, one with a zfw of its own) is described
# in the help.
HELP=${OUT//$'\r'/}
KEYS=$(
  loadsheet --aircraft A320 --distance 500 --altitude 35000 --json
  printf '%s\n' "$OUT"
  loadsheet --aircraft A318 --distance 500 --altitude 35000 --zfw 50000 --json
  printf '%s\n' "$OUT"
)
KEYS=$(jq -r '[paths | .[] | strings] | unique | .[]' <<<"$KEYS" | sort -u)
if [ "$(wc -l <<<"$KEYS")" -gt 60 ]; then ok; else bad "too few JSON keys: $KEYS"; fi
for key in $KEYS; do
  if [[ $HELP == *"$key"* ]]; then ok; else bad "the help does not describe the JSON key $key"; fi
done

echo "loadsheet_cli: $passes passed, $failures failed"
[[ $failures -eq 0 ]]
