#!/usr/bin/env bash
# fleetcli prefs on a temporary simulator folder: show, set, cold-dark, and
# bad input that must leave Prefs.cfg byte for byte as it was.
set -u
: "${FLEETCLI:?}" "${FLEET_SOURCE_DIR:?}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sim="$work/FS9"
mkdir -p "$sim/Tessary/Vantor"
prefs="$sim/Tessary/Vantor/Prefs.cfg"
fixture="$FLEET_SOURCE_DIR/tests/fixtures/settings/odd-prefs.cfg"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Lines of Prefs.cfg without carriage returns.
lines() { tr -d '\r' < "$prefs"; }
expect_line() { lines | grep -qxF "$1" || fail "$2: no line '$1' in: $(lines | tr '\n' '|')"; }
count_lines() { lines | grep -cxF "$1"; }

# --- show ---------------------------------------------------------------
cp "$fixture" "$prefs"
out=$("$FLEETCLI" prefs show --root "$sim") || fail "show exited $?"
for row in 'UnitSystem *1 *Imperial System \(Lbs\)' 'UserExperience *7 *\(no listed meaning\)' \
           'IRSAlignmentTime *900 *15m00s' 'PanelVolume *150 *Maximum' 'Modifier *2 *Control' \
           'Locker *0 *None' 'PushbackType *1 *PPU' 'AutoPause *42 *On' 'FsuipcUsage *0 *Off' \
           'FMGCSaveMode *0 *Normal'; do
  grep -qE "^ *$row\$" <<<"$out" || fail "show: no row /$row/ in:
$out"
done
cmp -s "$fixture" "$prefs" || fail "show changed the file"

json=$("$FLEETCLI" prefs show --root "$sim" --json) || fail "show --json exited $?"
flat=$(tr -d ' \n' <<<"$json")
for item in '"exists":true' '"IRSAlignmentTime":{"value":900,"text":"15m00s"}' \
            '"PanelVolume":{"value":150,"text":"Maximum"}' '"FMGCSaveMode":{"value":0,"text":"Normal"}'; do
  grep -qF "$item" <<<"$flat" || fail "show --json: no $item in $flat"
done

# The simulator's folder names match in any case, as on Windows.
mkdir -p "$work/lower/tessary/vantor"
printf '[common]\r\nirsalignmenttime=61\r\n' > "$work/lower/tessary/vantor/prefs.cfg"
"$FLEETCLI" prefs show --root "$work/lower" | grep -qE '^ *IRSAlignmentTime *61 *1m01s$' ||
  fail "show did not find tessary/vantor/prefs.cfg"

# --- bad input writes nothing ----------------------------------------------
cp "$fixture" "$prefs"
bad_inputs=(
  "Foo=1" "PanelVolume=abc" "PanelVolume=" "PanelVolume=12x" "PanelVolume=1.5" "PanelVolume=99999999999"
  "PanelVolume=150" "PanelVolume=-1" "IRSAlignmentTime=601" "UserExperience=3" "Modifier=0" "Locker=4"
  "FMGCSaveMode=1" "ColdAndDark=1" "PanelVolume" "=5"
  "PanelVolume=10 Foo=1" "PanelVolume=10 PanelVolume=20" "PanelVolume=10 panelvolume=20"
)
for input in "${bad_inputs[@]}"; do
  # shellcheck disable=SC2086
  err=$("$FLEETCLI" prefs set --root "$sim" $input 2>&1 >/dev/null); rc=$?
  [[ $rc -ne 0 ]] || fail "set $input was accepted"
  [[ $err == fleetcli:* ]] || fail "set $input: no one-line error: $err"
  cmp -s "$fixture" "$prefs" || { fail "set $input changed the file"; cp "$fixture" "$prefs"; }
done
"$FLEETCLI" prefs set --root "$sim" >/dev/null 2>&1 && fail "set without assignments was accepted"
cmp -s "$fixture" "$prefs" || fail "set without assignments changed the file"

# --- set -----------------------------------------------------------------
cp "$fixture" "$prefs"
"$FLEETCLI" prefs set --root "$sim" PanelVolume=50 unitsystem=0 >/dev/null || fail "set PanelVolume exited $?"
# Only the two values change; the odd ones are carried through, missing keys
# appended, every other line kept.
expected=$(tr -d '\r' < "$fixture" | sed -e 's/^UnitSystem=1$/UnitSystem=0/' -e 's/^PanelVolume=150$/PanelVolume=50/' \
  -e 's/^IRSAlignmentTime = 900$/IRSAlignmentTime=900/' -e 's/^PushbackType="1"$/PushbackType=1/' \
  -e 's/^AutoPause=42abc$/AutoPause=42/' -e 's/^FsuipcUsage=$/FsuipcUsage=0\nFMGCSaveMode=0/')
[[ "$(lines)" == "$expected" ]] || fail "set PanelVolume wrote:
$(lines)
expected:
$expected"

# A realism level brings its IRS preset, unless the time is given too.
"$FLEETCLI" prefs set --root "$sim" UserExperience=0 >/dev/null || fail "set UserExperience=0 exited $?"
expect_line "UserExperience=0" "level 0"; expect_line "IRSAlignmentTime=10" "level 0 preset"
"$FLEETCLI" prefs set --root "$sim" IRSAlignmentTime=120 UserExperience=2 >/dev/null || fail "set level+time exited $?"
expect_line "UserExperience=2" "level 2 with time"; expect_line "IRSAlignmentTime=120" "explicit time kept"
"$FLEETCLI" prefs set --root "$sim" UserExperience=2 >/dev/null || fail "set UserExperience=2 exited $?"
expect_line "IRSAlignmentTime=600" "level 2 preset"

# Lock key and modifier exclude each other.
"$FLEETCLI" prefs set --root "$sim" Modifier=4 >/dev/null || fail "set Modifier=4 with no lock key exited $?"
expect_line "Modifier=4" "modifier with no lock key"
"$FLEETCLI" prefs set --root "$sim" Locker=2 >/dev/null || fail "set Locker=2 exited $?"
expect_line "Locker=2" "caps lock"; expect_line "Modifier=0" "lock key clears the modifier"
cp "$prefs" "$work/before"
"$FLEETCLI" prefs set --root "$sim" Modifier=1 >/dev/null 2>&1 && fail "Modifier accepted under a lock key"
cmp -s "$work/before" "$prefs" || fail "refused Modifier changed the file"
"$FLEETCLI" prefs set --root "$sim" Locker=0 >/dev/null || fail "set Locker=0 exited $?"
expect_line "Locker=0" "no lock key"; expect_line "Modifier=3" "no lock key: Control-Shift"
"$FLEETCLI" prefs set --root "$sim" Locker=1 Modifier=2 >/dev/null 2>&1 && fail "Modifier accepted with Locker=1"
"$FLEETCLI" prefs set --root "$sim" Modifier=2 Locker=0 >/dev/null || fail "set Modifier=2 Locker=0 exited $?"
expect_line "Modifier=2" "modifier with Locker=0"
for key in UnitSystem PushbackType UserExperience PanelVolume IRSAlignmentTime Modifier Locker AutoPause \
           FsuipcUsage FMGCSaveMode; do
  [[ $(lines | grep -c "^$key=") -eq 1 ]] || fail "$key is not in the file exactly once"
done

# The record is taken as the window opens it: Locker 0 with Modifier 0 is
# saved with Modifier 3, whatever is set.
printf '[Common]\r\nLocker=0\r\nModifier=0\r\n' > "$prefs"
"$FLEETCLI" prefs set --root "$sim" PanelVolume=10 >/dev/null || fail "set over Locker 0, Modifier 0 exited $?"
expect_line "Modifier=3" "the opening turns Modifier 0 with no lock key into 3"
expect_line "Locker=0" "Locker 0 kept"

# --- cold-dark -----------------------------------------------------------
cp "$prefs" "$work/before"
said=$("$FLEETCLI" prefs cold-dark --root "$sim") || fail "cold-dark exited $?"
[[ "$said" == "The aircraft will be Cold & Dark next time you load it in FS." ]] || fail "cold-dark said: $said"
diff <(tr -d '\r' < "$work/before") <(lines) | grep '^[<>]' > "$work/changes"
[[ "$(cat "$work/changes")" == "> ColdAndDark=1" ]] || fail "cold-dark changed: $(cat "$work/changes")"
"$FLEETCLI" prefs cold-dark --root "$sim" >/dev/null || fail "second cold-dark exited $?"
[[ $(count_lines "ColdAndDark=1") -eq 1 ]] || fail "second cold-dark added a line"
"$FLEETCLI" prefs set --root "$sim" AutoPause=1 >/dev/null || fail "set after cold-dark exited $?"
expect_line "ColdAndDark=1" "a save keeps the request"

# --- a simulator folder without the aircraft -------------------------------
bare="$work/bare"
mkdir -p "$bare"
out=$("$FLEETCLI" prefs show --root "$bare") || fail "show on a bare folder exited $?"
grep -q "not found: defaults" <<<"$out" || fail "show on a bare folder: $out"
grep -qE '^ *Locker *1 *Scroll Lock$' <<<"$out" || fail "show on a bare folder: no default Locker"
for cmd in "set PanelVolume=10" "cold-dark"; do
  # shellcheck disable=SC2086
  err=$("$FLEETCLI" prefs $cmd --root "$bare" 2>&1 >/dev/null); rc=$?
  [[ $rc -eq 1 ]] || fail "$cmd on a bare folder exited $rc"
  grep -q "does not exist" <<<"$err" || fail "$cmd on a bare folder: $err"
done
[[ -z "$(ls -A "$bare")" ]] || fail "a write created folders in a bare simulator folder"

# "set --help" lists every preference that can be set with its values, and
# the one that cannot.
help=$("$FLEETCLI" prefs set --help)
for wanted in "UnitSystem        0 Metric System (KG), 1 Imperial System (Lbs)" \
  "Modifier          1 Shift, 2 Control, 3 Control-Shift, 4 Windows" \
  "Locker            0 None, 1 Scroll Lock, 2 Caps Lock, 3 Num Lock" \
  "PanelVolume       0 to 100 (" "IRSAlignmentTime  0 to 600 (" "AutoPause         0 Off, 1 On" \
  "FMGCSaveMode      cannot be set"; do
  grep -qF "  $wanted" <<<"$help" || fail "set --help lacks '$wanted'"
done

if [[ $failures -ne 0 ]]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "prefs CLI: all checks passed"
