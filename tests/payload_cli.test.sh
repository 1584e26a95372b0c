#!/usr/bin/env bash
# fleetcli payload show/set on a temporary simulator folder: what the load
# manager shows, what its OK writes, and input that must write nothing.
# Repeated through fleetcli.exe under Wine when the Windows build is available.
set -u

FLEETCLI=${FLEETCLI:?FLEETCLI must name the fleetcli program}
FIXTURE=${FLEET_SOURCE_DIR:?}/tests/fixtures/payload/aircraft_a320_crlf.cfg
WORK=$(mktemp -d)
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT

failures=0
fail() { echo "FAIL [$where]: $*"; failures=$((failures + 1)); }
where=setup

command -v jq >/dev/null || { echo "jq is needed"; exit 1; }

# Checksums of every file below a folder, and the list of files.
snapshot() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum); }

# json_is JSON FILTER EXPECTED
json_is() {
  local got
  got=$(printf '%s' "$1" | jq -r "$2" 2>/dev/null)
  [ "$got" = "$3" ] || fail "$2 is '$got', expected '$3'"
}

# station_lines FILE: the four station lines of a file, CR and indentation
# removed, in lower case (a key keeps its spelling in each file), sorted.
station_lines() { grep -ai '^ *station_load\.[2345] *=' "$1" | tr -d '\r' | sed 's/^ *//' | tr 'A-Z' 'a-z' | sort; }

# station_weights FILE: the station lines as KEY=WEIGHT.
station_weights() { station_lines "$1" | sed 's/ *= *"\{0,1\}\([0-9]*\).*/=\1/'; }

run_suite() {
  local cli=$1 sim=$2 root=$3   # root: the simulator folder as the program is given it
  local out err rc
  mkdir -p "$sim/Aircraft/Tessary Zel A318" "$sim/Aircraft/Tessary Zel A320" "$sim/Aircraft/Tessary Zel A320IAE" \
    "$sim/Aircraft/Tessary Zel A319IAE" "$sim/Aircraft/Tessary Zel A321/panel"
  printf '[WEIGHT_AND_BALANCE]\r\nstation_load.4="1322,   26.0, 0.0, 0.0, First"\r\nstation_load.5="16369,  0.0, 0.0, 0.0, Coach"\r\nstation_load.2="3558,   16.0, 0.0, 0.0, Baggage"\r\nstation_load.3="4697,   0.0, 0.0, 0.0, Cargo"\r\n' \
    >"$sim/Aircraft/Tessary Zel A318/Aircraft.cfg"
  cp "$FIXTURE" "$sim/Aircraft/Tessary Zel A320/Aircraft.cfg"
  printf '[WEIGHT_AND_BALANCE]\r\nempty_weight=94000\r\nstation_load.4=0\r\n' >"$sim/Aircraft/Tessary Zel A320IAE/aircraft.cfg"
  printf '[WEIGHT_AND_BALANCE]\r\nempty_weight=1\r\n' >"$sim/Aircraft/Tessary Zel A319IAE/Aircraft.cfg"

  # --- show -----------------------------------------------------------------
  where="$cli show A318 kg"
  out=$($cli payload show --root "$root" --aircraft A318 --json) || fail "exit $?"
  json_is "$out" '.aircraft' A318
  json_is "$out" '.state | [.businessPax, .economyPax, .forwardCargoPct, .aftCargoPct, .emptyWeightKg] | join(" ")' "8 99 100 100 39304"
  json_is "$out" '.weights | [.businessWeight, .economyWeight, .paxWeight, .forwardCargoWeight, .aftCargoWeight, .cargoWeight, .aircraftWeight, .zfw] | join(" ")' \
    "600 7425 8025 1614 2131 3745 39304 51074"
  json_is "$out" '.CurrentZfwKg' 51074
  json_is "$out" '.files.mainCfgExists' true
  json_is "$out" '.files.iaeCfgFile' null
  json_is "$out" '.state.weightFactor == 1' true
  json_is "$out" '.zeroFuelCgPercentMac' null
  json_is "$out" '.zeroFuelCgNote' "no % MAC: no wing_area in [airplane_geometry]"

  # With a wing (area 1000, span 100, root chord 20: twice SMC, so MAC 20 x 2/3,
  # LEMAC at the apex, 5 ft): the file's stations 1322 lb at 26 ft and 3558 lb
  # at 16 ft, 16369 and 4697 lb at 0, the default empty weight (39304 kg) at the
  # datum: 91300 lb ft over 112595.03 lb, x = 0.81087 ft, (5 - 0.81087) / 13.3333
  # = 31.4 % MAC.
  where="$cli show A318 zero fuel CG"
  cp "$sim/Aircraft/Tessary Zel A318/Aircraft.cfg" "$WORK/a318.cfg"
  printf '[airplane_geometry]\r\nwing_area=1000\r\nwing_span=100\r\nwing_root_chord=20\r\nwing_pos_apex_lon=5\r\n' \
    >>"$sim/Aircraft/Tessary Zel A318/Aircraft.cfg"
  out=$($cli payload show --root "$root" --aircraft A318 --json) || fail "exit $?"
  json_is "$out" '.zeroFuelCgPercentMac' 31.4
  json_is "$out" '.zeroFuelCgNote' "no published limits"
  out=$($cli payload show --root "$root" --aircraft A318) || fail "exit $?"
  grep -q "^  ZFW CG 31.4 % MAC (no published limits)" <<<"${out//$'\r'/}" || fail "no zero fuel CG line: $out"
  cp "$WORK/a318.cfg" "$sim/Aircraft/Tessary Zel A318/Aircraft.cfg"

  where="$cli show A318 lb"
  out=$($cli payload show --root "$root" --aircraft a318 --unit lb --json) || fail "exit $?"
  json_is "$out" '.weights | [.businessWeight, .economyWeight, .paxWeight, .forwardCargoWeight, .aftCargoWeight, .cargoWeight, .aircraftWeight, .zfw] | join(" ")' \
    "1323 16369 17691 3558 4698 8256 86649 112595"
  json_is "$out" '.CurrentZfwKg' 51073

  where="$cli show A320 text"
  out=$($cli payload show --root "$root" --aircraft A320 | tr -d '\r') || fail "exit $?"
  for needle in "A320 Load Manager" "Business Class" "Economy Class" "Aircraft Weight" "ZFW" "CurrentZfwKg 58424" "42412 kg"; do
    [[ $out == *"$needle"* ]] || fail "no '$needle' in: $out"
  done

  where="$cli show ACJ not installed"
  out=$($cli payload show --root "$root" --aircraft ACJ 2>&1); rc=$?
  [ $rc -ne 0 ] || fail "exit 0"
  [[ $out == *"not installed"* ]] || fail "message: $out"

  # --- set ------------------------------------------------------------------
  where="$cli set A320"
  cp "$sim/Aircraft/Tessary Zel A320/Aircraft.cfg" "$WORK/a320.before"
  out=$($cli payload set --root "$root" --aircraft A320 --business 4 --economy 120 --forward-pct 25 --aft-pct 0 --json) || fail "exit $?"
  json_is "$out" '.saved' true
  json_is "$out" '.written | length' 2
  json_is "$out" '.state | [.businessPax, .economyPax, .forwardCargoPct, .aftCargoPct] | join(" ")' "4 120 25 0"
  # Only the four station lines of the main file changed.
  local changed
  changed=$(diff <(tr -d '\r' <"$WORK/a320.before") <(tr -d '\r' <"$sim/Aircraft/Tessary Zel A320/Aircraft.cfg") | grep -c '^>')
  [ "$changed" = 4 ] || fail "$changed lines changed instead of 4"
  grep -q $'^station_load.4="661, 26.0, 0.0, 0.0, First"\r$' "$sim/Aircraft/Tessary Zel A320/Aircraft.cfg" || fail "station 4"
  grep -q $'^Station_Load.5="19841,  0.0, 0.0, 0.0, Coach"\r$' "$sim/Aircraft/Tessary Zel A320/Aircraft.cfg" || fail "station 5"
  # Both files hold the same weights; each line keeps its positions and what
  # followed them (the main file's own station names, the IAE file's new lines ours).
  [ "$(station_weights "$sim/Aircraft/Tessary Zel A320/Aircraft.cfg")" = "$(station_weights "$sim/Aircraft/Tessary Zel A320IAE/aircraft.cfg")" ] ||
    fail "IAE stations differ from the main file's"
  grep -q $'^  station_load.3="0, -30.0, 0.0, 0.0, Aft Cargo"\r$' "$sim/Aircraft/Tessary Zel A320/Aircraft.cfg" || fail "station 3 lost its position or its name"
  grep -q $'^station_load.3="0,   0.0, 0.0, 0.0, Cargo"\r$' "$sim/Aircraft/Tessary Zel A320IAE/aircraft.cfg" || fail "IAE station 3"
  out=$($cli payload show --root "$root" --aircraft A320 --json) || fail "exit $?"
  json_is "$out" '.state | [.businessPax, .economyPax, .forwardCargoPct, .aftCargoPct] | join(" ")' "4 120 25 0"

  where="$cli set A320 one value"
  out=$($cli payload set --root "$root" --aircraft A320 --aft-pct 100 --json) || fail "exit $?"
  json_is "$out" '.state | [.businessPax, .economyPax, .forwardCargoPct, .aftCargoPct] | join(" ")' "4 120 25 100"

  where="$cli show A319 (IAE only)"
  # The payload is read from the file a save goes to: the IAE file's 1 lb,
  # not the default empty weight of a missing main file.
  out=$($cli payload show --root "$root" --aircraft A319 --json) || fail "exit $?"
  json_is "$out" '.state.emptyWeightKg' 0

  where="$cli set A319 (IAE only)"
  out=$($cli payload set --root "$root" --aircraft A319 --economy 116 --json) || fail "exit $?"
  # The payload comes from the file it is saved to: the IAE file's 1 lb.
  json_is "$out" '.state.emptyWeightKg' 0
  json_is "$out" '.written | length' 1
  [ ! -e "$sim/Aircraft/Tessary Zel A319" ] || fail "the main folder was created"
  grep -q '^station_load.5="19179,  0.0, 0.0, 0.0, Coach"' "$sim/Aircraft/Tessary Zel A319IAE/Aircraft.cfg" || fail "IAE file not written"

  # --- loading to a figure ----------------------------------------------------------
  local a320="$sim/Aircraft/Tessary Zel A320/Aircraft.cfg" a320iae="$sim/Aircraft/Tessary Zel A320IAE/aircraft.cfg"
  cp "$a320" "$WORK/a320.kept"; cp "$a320iae" "$WORK/a320iae.kept"
  where="$cli set A320 --pax 150 --cargo 3000"
  # 12 + 138 people by the seats; 3000 kg nearest at 38 % of both holds
  # (1292 + 1723 = 3015 kg), as the load manager's Load to... places them.
  out=$($cli payload set --root "$root" --aircraft A320 --pax 150 --cargo 3000 --json) || fail "exit $?"
  json_is "$out" '.state | [.businessPax, .economyPax, .forwardCargoPct, .aftCargoPct] | join(" ")' "12 138 38 38"
  json_is "$out" '.placed | [.passengersFrom, .cargoFrom, .rules.businessPax, .rules.forwardCargoPct] | join(",")' \
    "asked,asked,seats in proportion,even fill"
  json_is "$out" '.placed.reached | [.passengers, .cargo] | join(" ")' "150 3015"
  json_is "$out" '.placed.asked.targetZfw' null
  json_is "$out" '.written | length' 2
  [ "$(station_weights "$a320" | tr '\n' ' ')" = "station_load.2=2848 station_load.3=3798 station_load.4=1984 station_load.5=22817 " ] ||
    fail "main stations: $(station_weights "$a320" | tr '\n' ' ')"
  [ "$(station_weights "$a320")" = "$(station_weights "$a320iae")" ] || fail "IAE stations differ from the main file's"

  where="$cli set A320 --zfw 56000"
  # 56000 - 42412 kg empty: every seat (11250 kg), then 2338 kg of cargo
  # nearest at 30/29 % (1020 + 1315 = 2335 kg): ZFW 55997 kg.
  out=$($cli payload set --root "$root" --aircraft A320 --zfw 56000 --json) || fail "exit $?"
  json_is "$out" '[.placed.reached.passengers, .placed.reached.zfw, .CurrentZfwKg, .placed.passengersFrom, .placed.cargoFrom] | join(" ")' \
    "150 55997 55997 target ZFW target ZFW"
  where="$cli set A320 --pax 100 --zfw 55000 in lb"
  out=$($cli payload set --root "$root" --aircraft A320 --pax 100 --zfw 121000 --unit lb --json) || fail "exit $?"
  json_is "$out" '[.placed.reached.passengers, .placed.passengersFrom, .placed.cargoFrom, (.weights.zfw - 121000 | fabs <= 50)] | join(" ")' \
    "100 asked target ZFW true"

  where="$cli set A320 --dry-run"
  before=$(snapshot "$sim")
  out=$($cli payload set --root "$root" --aircraft A320 --pax 10 --cargo 0 --dry-run --json) || fail "exit $?"
  json_is "$out" '[.saved, .dryRun, (.written | length), .state.economyPax] | join(" ")' "false true 2 9"
  out=$($cli payload set --root "$root" --aircraft A320 --pax 10 --dry-run | tr -d '\r') || fail "exit $?"
  [[ $out == *"dry run, not written: would save into"* ]] || fail "text: $out"
  [ "$(snapshot "$sim")" = "$before" ] || fail "a dry run changed files"

  where="$cli set A320 --random --seed 7"
  # The same seed gives the same load, here and in the other program.
  local drawn
  out=$($cli payload set --root "$root" --aircraft A320 --random --seed 7 --dry-run --json) || fail "exit $?"
  drawn=$(printf '%s' "$out" | jq -c '[.random, .state.businessPax, .state.economyPax, .state.forwardCargoPct, .state.aftCargoPct]')
  out=$($cli payload set --root "$root" --aircraft A320 --random --seed 7 --dry-run --json) || fail "exit $?"
  [ "$(printf '%s' "$out" | jq -c '[.random, .state.businessPax, .state.economyPax, .state.forwardCargoPct, .state.aftCargoPct]')" = "$drawn" ] ||
    fail "seed 7 drew another load"
  json_is "$out" '.random | (.loadFactorPercent >= 65 and .loadFactorPercent <= 95 and .seed == 7)' true
  if [ -z "${SEED7_LOAD:-}" ]; then SEED7_LOAD=$drawn; else
    [ "$drawn" = "$SEED7_LOAD" ] || fail "seed 7: $drawn here, $SEED7_LOAD in the first program"
  fi
  out=$($cli payload set --root "$root" --aircraft A320 --random --dry-run --json) || fail "exit $?"
  json_is "$out" '.random.seed | type' number

  # Numbers are decimal: leading zeros do not make them octal.
  where="$cli set A320 leading zeros"
  out=$($cli payload set --root "$root" --aircraft A320 --random --seed 007 --dry-run --json) || fail "exit $?"
  [ "$(printf '%s' "$out" | jq -c '[.random, .state.businessPax, .state.economyPax, .state.forwardCargoPct, .state.aftCargoPct]')" = "$drawn" ] ||
    fail "seed 007 drew another load than seed 7"
  out=$($cli payload set --root "$root" --aircraft A320 --business 010 --economy 020 --forward-pct 010 --aft-pct -0 \
    --dry-run --json) || fail "exit $?"
  json_is "$out" '[.state.businessPax, .state.economyPax, .state.forwardCargoPct, .state.aftCargoPct] | join(" ")' \
    "10 20 10 0"
  out=$($cli payload set --root "$root" --aircraft A320 --pax=+010 --cargo 0100 --dry-run --json) || fail "exit $?"
  json_is "$out" '[.placed.asked.passengers, .placed.asked.cargo] | join(" ")' "10 100"
  out=$($cli payload set --root "$root" --aircraft A320 --zfw=+0060000 --dry-run --json) || fail "exit $?"
  json_is "$out" '.placed.asked.targetZfw' 60000

  where="$cli set A320 above the maximum zero fuel weight"
  out=$($cli payload set --root "$root" --aircraft A320 --zfw 61300 --over-mzfw --json 2>"$WORK/err") || fail "exit $?"
  json_is "$out" '[.aboveMaxZeroFuelWeight, .maxZeroFuelWeightKg] | join(" ")' "true 61000"
  grep -q "warning: the zero fuel weight, 61[0-9]* kg, is above the maximum zero fuel weight of the A320 (61000 kg" "$WORK/err" ||
    fail "no warning: $(cat "$WORK/err")"
  out=$($cli payload set --root "$root" --aircraft A320 --pax 0 --json 2>"$WORK/err") || fail "exit $?"
  json_is "$out" '.aboveMaxZeroFuelWeight' false
  [ ! -s "$WORK/err" ] || fail "a warning below the limit: $(cat "$WORK/err")"

  where="$cli set A320 loading refused"
  before=$(snapshot "$sim")
  local -a refused=(
    "--pax 151|151 passengers do not fit: the A320 has 150 seats"
    "--cargo 7939|7939 kg of cargo does not fit"
    "--zfw 42411|is below the aircraft weight of the A320, 42412 kg"
    "--zfw 61700|is above what the A320 can carry"
    "--zfw 61300|add --over-mzfw"
    "--pax 1 --cargo 1 --zfw 50000|fix the load twice"
    "--pax 1 --business 1|--pax and --business can not be given together"
    "--cargo 1 --aft-pct 1|--cargo and --aft-pct can not be given together"
    "--zfw 50000 --economy 1|--zfw and --economy can not be given together"
    "--random --cargo 1|--random and --cargo can not be given together"
    "--seed 1|--seed needs --random"
    "--random --seed 4294967296|--seed"
    "--random --seed -1|--seed"
    "--cargo -5|--cargo"
    "--pax 1.5|--pax"
  )
  local row msg
  for row in "${refused[@]}"; do
    args=${row%%|*} msg=${row#*|}
    where="$cli set A320 $args"
    # shellcheck disable=SC2086
    out=$($cli payload set --root "$root" --aircraft A320 $args 2>&1); rc=$?
    [ $rc -eq 2 ] || fail "exit $rc"
    [[ ${out//$'\r'/} == *"$msg"* ]] || fail "message: $out"
    [ "$(snapshot "$sim")" = "$before" ] || fail "files changed"
  done
  cp "$WORK/a320.kept" "$a320"; cp "$WORK/a320iae.kept" "$a320iae"

  # --- no load given: every file keeps every byte --------------------------------
  # The A320 files hold weights that do not come back from their loads
  # (19841 lb reads as 120 people, who weigh 19841.27 lb) and station names
  # after the numbers; the demo's A318 holds comments.
  printf '[WEIGHT_AND_BALANCE]\r\nstation_load.2 = 3300, 16.0, 0.0, 0.0    // Forward Cargo\r\nstation_load.3 = 4200, 0.0, 0.0, 0.0     // Aft Cargo\r\nstation_load.4 = 1322, 26.0, 0.0, 0.0    // Business Class\r\nstation_load.5 = 12345, 0.0, 0.0, 0.0    // Economy Class\r\n' \
    >"$WORK/a318.cfg"
  cp "$sim/Aircraft/Tessary Zel A318/Aircraft.cfg" "$WORK/a318.saved"
  cp "$WORK/a318.cfg" "$sim/Aircraft/Tessary Zel A318/Aircraft.cfg"
  local before aircraft
  for aircraft in A318 A319 A320; do
    where="$cli set $aircraft without a load option"
    before=$(snapshot "$sim")
    out=$($cli payload set --root "$root" --aircraft "$aircraft" --unit lb --json) || fail "exit $?"
    json_is "$out" '.saved' true
    [ "$(snapshot "$sim")" = "$before" ] || fail "files changed"
  done
  cp "$WORK/a318.saved" "$sim/Aircraft/Tessary Zel A318/Aircraft.cfg"

  # --- refused input: nothing is written ----------------------------------------
  before=$(snapshot "$sim")
  local -a bad=(
    "--aircraft A320 --business 13"
    "--aircraft A318 --economy 100"
    "--aircraft ACJ --business 1"
    "--aircraft A320 --business -1"
    "--aircraft A320 --business=-1"
    "--aircraft A320 --economy abc"
    "--aircraft A320 --economy 1.5"
    "--aircraft A320 --economy 12abc"
    "--aircraft A320 --economy="
    "--aircraft A320 --forward-pct 101"
    "--aircraft A320 --aft-pct 1e2"
    "--aircraft A320 --aft-pct 0x1"
    "--aircraft A320 --business 1 --unit stone"
    "--aircraft B737 --business 1"
    "--aircraft A321 --business 1"
    "--aircraft A320 --business 99999999999999999999"
  )
  local args
  for args in "${bad[@]}"; do
    where="$cli set $args"
    # shellcheck disable=SC2086
    out=$($cli payload set --root "$root" $args 2>&1); rc=$?
    [ $rc -ne 0 ] || fail "accepted"
    [ -n "$out" ] || fail "no message"
    [ "$(snapshot "$sim")" = "$before" ] || fail "files changed"
  done

  # --- a file that cannot be written ---------------------------------------------
  where="$cli set A320 read-only"
  chmod a-w "$sim/Aircraft/Tessary Zel A320/Aircraft.cfg"
  cp "$sim/Aircraft/Tessary Zel A320/Aircraft.cfg" "$WORK/a320.ro"
  out=$($cli payload set --root "$root" --aircraft A320 --business 1 2>&1); rc=$?
  [ $rc -ne 0 ] || fail "reported success"
  [[ $out == *"not saved"* ]] || fail "message: $out"
  cmp -s "$WORK/a320.ro" "$sim/Aircraft/Tessary Zel A320/Aircraft.cfg" || fail "read-only file changed"
  chmod u+w "$sim/Aircraft/Tessary Zel A320/Aircraft.cfg"
}

run_suite "$FLEETCLI" "$WORK/linux" "$WORK/linux/"

where="help"
help=$($FLEETCLI payload show --help) || fail "exit $?"
for key in CurrentZfwKg weightFactor businessPax forwardCargoWeight mainCfgPath zfw "Exit codes"; do
  [[ $help == *"$key"* ]] || fail "--help does not mention $key"
done
help=$($FLEETCLI payload set --help) || fail "exit $?"
# Every key that either command prints is described in the help.
where="help lists the JSON keys"
keys=$(
  for args in "show" "set --random --seed 7 --dry-run" "set --pax 100 --dry-run"; do
    # shellcheck disable=SC2086
    $FLEETCLI payload $args --root "$WORK/linux/" --aircraft A320 --json
  done | jq -r '[paths | .[] | strings] | unique | .[]' | sort -u
)
[ "$(wc -l <<<"$keys")" -gt 40 ] || fail "too few keys: $keys"
for key in $keys; do
  [[ $help == *"$key"* ]] || fail "payload set --help does not describe $key"
done
for key in --pax --cargo --zfw --random --seed --dry-run --over-mzfw "in proportion to their seats" "whole percent" \
  "passengers first" "65 to 95 %" "15 kg of baggage" "0 to 25 %" placed rules; do
  [[ $help == *"$key"* ]] || fail "payload set --help does not mention $key"
done

exe="${FLEET_WINDOWS_BIN:-}/cli/fleetcli.exe"
if [ -n "${FLEET_WINDOWS_BIN:-}" ] && [ -f "$exe" ] && command -v wine >/dev/null; then
  export WINEPREFIX="$WORK/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  source "${FLEET_SOURCE_DIR:?}/tools/wine-common.sh"
  wine_boot_prefix "$WORK/wineboot.log" || fail "wineboot"
  wine_cli() { wine "$exe" "$@"; }
  run_suite wine_cli "$WORK/win" "Z:$(echo "$WORK/win" | tr / '\\')"
  wineserver -k 2>/dev/null || true
else
  echo "skipped under Wine: no Windows build or no wine"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "payload cli: ok"
