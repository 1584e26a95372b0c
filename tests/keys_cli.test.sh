# fleetcli keys: list, set, conflicts and names on a temporary simulator folder.
set -u

FLEETCLI=${FLEETCLI:?FLEETCLI must name the fleetcli program}
FIXTURES=${FLEET_SOURCE_DIR:?}/tests/fixtures/keys
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_contains TEXT NEEDLE DESCRIPTION
expect_contains() { case "$1" in *"$2"*) ;; *) fail "$3: no '$2' in: $1" ;; esac; }

# run ARGS...: sets out, err, rc. The locale is neutral unless a test sets one.
run() {
  out=$(env -u LC_ALL -u LC_CTYPE LANG=C "$FLEETCLI" "$@" 2>"$WORK/stderr")
  rc=$?
  err=$(cat "$WORK/stderr")
}

SIM="$WORK/sim root"
PREFS="$SIM/Tessary/Vantor/Prefs.cfg"
mkdir -p "$SIM/Tessary/Vantor"
cp "$FIXTURES/hand-edited.cfg" "$PREFS"

# UTF-8 spelling of the three French names with accents.
SCROLL_FR=$(printf 'Arr\303\252t D\303\251fil')
U_GRAVE=$(printf '\303\271')
SQUARED=$(printf '\302\262')

# --- list --------------------------------------------------------------------
run keys list --root "$SIM" --layout french
[ "$rc" -eq 0 ] || fail "list french: exit $rc ($err)"
expect_contains "$out" "Keyboard layout: french (--layout)" "list french header"
expect_contains "$out" "CTRL + Haut" "list french slot 13"
line07=$(printf '%s\n' "$out" | grep '^07 ')
expect_contains "$line07" "$SCROLL_FR" "list french slot 07 name in UTF-8"
line21=$(printf '%s\n' "$out" | grep '^21 ')
expect_contains "$line21" "SHIFT + $U_GRAVE" "list french slot 21"
line22=$(printf '%s\n' "$out" | grep '^22 ')
expect_contains "$line22" "SHIFT + CTRL + $SQUARED" "list french slot 22"
expect_contains "$(printf '%s\n' "$out" | grep '^23 ')" "UNKNOWN MODIFIER (7) + T" "list hand-edited modifier"
expect_contains "$(printf '%s\n' "$out" | grep '^05 ')" "CTRL + P" "list partial slot keeps default"
# Every named command, no unnamed slot.
[ "$(printf '%s\n' "$out" | grep -c '^[0-9][0-9] ')" -eq 85 ] || fail "list should show 85 commands"
printf '%s\n' "$out" | grep -q '^8[5-9] \|^90 ' && fail "list shows an unnamed slot"

run keys list --root "$SIM" --layout default
expect_contains "$(printf '%s\n' "$out" | grep '^07 ')" "Scroll Lock" "list default slot 07"
expect_contains "$(printf '%s\n' "$out" | grep '^13 ')" "CTRL + Up" "list default slot 13"

run keys list --root "$SIM" --layout french --json
[ "$rc" -eq 0 ] || fail "list json: exit $rc"
expect_contains "$out" "\"name\": \"[MCDU] DATA Key\"" "json name"
expect_contains "$out" "\"assignment\": \"$SCROLL_FR\"" "json French name in UTF-8"
expect_contains "$out" "\"layout\": \"french\"" "json layout"
if command -v python3 >/dev/null; then
  count=$(printf '%s' "$out" | python3 -c 'import json,sys; d=json.load(sys.stdin); print(len(d["commands"]))') ||
    fail "json does not parse"
  [ "${count:-0}" -eq 85 ] || fail "json should list 85 commands, got ${count:-none}"
fi

# Layout from the locale when no --layout is given.
out=$(env -u LC_ALL -u LC_CTYPE LANG=fr_FR.UTF-8 "$FLEETCLI" keys list --root "$SIM")
expect_contains "$out" "Keyboard layout: french (LANG=fr_FR.UTF-8)" "layout from LANG"
expect_contains "$out" "CTRL + Haut" "layout from LANG names"
out=$(env -u LC_ALL -u LC_CTYPE LANG=fr_CA.UTF-8 "$FLEETCLI" keys list --root "$SIM")
expect_contains "$out" "Keyboard layout: default (LANG=fr_CA.UTF-8)" "French of Canada uses the default layout"
out=$(env LC_ALL=fr_FR@euro LANG=en_US.UTF-8 "$FLEETCLI" keys list --root "$SIM")
expect_contains "$out" "Keyboard layout: french (LC_ALL=fr_FR@euro)" "LC_ALL comes first"

run keys list --root "$SIM" --layout azerty
[ "$rc" -ne 0 ] || fail "unknown layout accepted"

# A folder without Prefs.cfg shows the built-in bindings.
run keys list --root "$WORK/empty" --layout default
[ "$rc" -eq 0 ] || fail "list without Prefs.cfg: exit $rc"
expect_contains "$out" "not found: built-in bindings" "list without Prefs.cfg"
expect_contains "$(printf '%s\n' "$out" | grep '^07 ')" "CTRL + A" "list without Prefs.cfg slot 07"

# --- set: refused input writes nothing -----------------------------------------
cp "$PREFS" "$WORK/before.cfg"
refused() {  # refused DESCRIPTION EXPECTED-MESSAGE ARGS...
  local what=$1 message=$2
  shift 2
  run keys set --root "$SIM" "$@"
  [ "$rc" -ne 0 ] || fail "$what: accepted"
  expect_contains "$err" "$message" "$what"
  cmp -s "$PREFS" "$WORK/before.cfg" || fail "$what: Prefs.cfg changed"
}
refused "--alt" "ALT modifier is not authorized, please use another." 7 --key-name K --ctrl --alt
refused "unknown key name" "no key is named \"Space\"" 7 --key-name Space
refused "name of the other layout" "key code 200 of the french layout" 7 --key-name Haut --layout default
refused "unknown key code" "key code 57" 7 --key-code 57
refused "bad key code" "not a whole number" 7 --key-code 12x
refused "unknown virtual key" "virtual key 32" 7 --vk 32
refused "virtual key of the other layout" "virtual key 189" 7 --vk 189 --layout french
refused "virtual key out of range" "0 to 255" 7 --vk 300
refused "unknown command" "unknown command \"[MCDU] Dada Key\"" "[MCDU] Dada Key" --key-name A
refused "unnamed slot" "no command in slot 85" 85 --key-name A
refused "no key given" "exactly one of" 7 --ctrl
refused "two keys given" "exactly one of" 7 --key-name A --vk 65

# Refused input never creates a file either.
mkdir -p "$WORK/fresh/Tessary/Vantor"
run keys set --root "$WORK/fresh" 7 --key-name Nope
[ "$rc" -ne 0 ] && [ ! -e "$WORK/fresh/Tessary/Vantor/Prefs.cfg" ] || fail "refused set created Prefs.cfg"

# A folder that does not exist is reported and not created.
run keys set --root "$WORK/nosim" 7 --key-name A
[ "$rc" -ne 0 ] || fail "set into a missing folder reported success"
expect_contains "$err" "could not write" "set into a missing folder"
[ ! -e "$WORK/nosim" ] || fail "set created the missing folder"

# --- set: accepted -----------------------------------------------------------------
run keys set --root "$SIM" "[MCDU] DATA Key" --key-name w --ctrl --layout french
[ "$rc" -eq 0 ] || fail "set by name: exit $rc ($err)"
expect_contains "$out" "07 \"[MCDU] DATA Key\": $SCROLL_FR -> CTRL + W" "set by name output"
prefs=$(tr -d '\r' <"$PREFS")
expect_contains "$prefs" "Command.07-Modifier=2" "set stored modifier"
expect_contains "$prefs" "Command.07-Key=44" "set stored the AZERTY W position"
[ "$(printf '%s\n' "$prefs" | grep -ci '^command\.[0-9][0-9]-')" -eq 182 ] || fail "set should save all 182 keys"
expect_contains "$prefs" "Command.05-Modifier=2" "set saves slots the file lacked"
expect_contains "$prefs" "Command.90-Key=30" "set keeps unnamed slots"
expect_contains "$prefs" "Keep=this" "set keeps other sections"

# Command names are found without regard to case, as every other name of the tool.
for name in "[mcdu] data key" "[MCDU] Data KEY"; do
  run keys set --root "$SIM" "$name" --key-name w --ctrl --layout french
  [ "$rc" -eq 0 ] || fail "set by the name $name: exit $rc ($err)"
  expect_contains "$out" "07 \"[MCDU] DATA Key\": CTRL + W -> CTRL + W" "set by the name $name"
done

run keys set --root "$SIM" 43 --vk 116 --shift --layout default
[ "$rc" -eq 0 ] || fail "set by vk: exit $rc ($err)"
prefs=$(tr -d '\r' <"$PREFS")
expect_contains "$prefs" "Command.43-Modifier=1" "set by vk modifier"
expect_contains "$prefs" "Command.43-Key=63" "set by vk key"
expect_contains "$out" "SHIFT + CTRL + F5 -> SHIFT + F5" "set by vk output"

run keys set --root "$SIM" 16 --key-code 0 --shift
[ "$rc" -eq 0 ] || fail "set key code 0: exit $rc ($err)"
expect_contains "$out" "-> SHIFT + No key defined" "set key code 0"

# --- conflicts -----------------------------------------------------------------------
run keys conflicts --help
expect_contains "$out" "1 at least one pair is listed" "conflicts --help names its exit code"
run keys conflicts --root "$WORK/empty"
[ "$rc" -eq 0 ] || fail "conflicts on defaults: exit $rc"
expect_contains "$out" "No two commands share a key." "no conflicts in the built-in bindings"

# A key that another command holds is refused, naming the holders, with exit
# status 1 and nothing written, unless --force.
run keys set --help
expect_contains "$out" "--force" "set --help names --force"
expect_contains "$out" "unless --force is given" "set --help says what --force is for"
cp "$PREFS" "$WORK/before.cfg"
taken() {  # taken DESCRIPTION EXPECTED-HOLDERS ARGS...
  local what=$1 holders=$2
  shift 2
  run keys set --root "$SIM" "$@" --layout default
  [ "$rc" -eq 1 ] || fail "$what: exit $rc, expected 1"
  expect_contains "$err" "is already assigned to $holders; nothing was written" "$what"
  expect_contains "$err" "--force" "$what: the refusal names --force"
  [ -z "$out" ] || fail "$what: printed $out"
  cmp -s "$PREFS" "$WORK/before.cfg" || fail "$what: Prefs.cfg changed"
}
taken "one holder" "00 \"T.O CONFIG\"" "Reset Flight" --key-name T --shift --ctrl
taken "the key in the layout's names" "13 \"[MCDU] Up Arrow Key\"" 43 --vk 38 --ctrl
run keys set --root "$SIM" 43 --vk 38 --ctrl --layout french
expect_contains "$err" "CTRL + Haut is already assigned to 13" "the refusal names the key in the French layout"

run keys set --root "$SIM" "Reset Flight" --key-name T --shift --ctrl --force
[ "$rc" -eq 0 ] || fail "set --force: exit $rc ($err)"
expect_contains "$out" "note: also bound to 00 \"T.O CONFIG\"" "set --force warns of a shared key"
expect_contains "$(tr -d '\r' <"$PREFS")" "Command.02-Key=20" "set --force wrote the key"
cp "$PREFS" "$WORK/before.cfg"
taken "every holder" "00 \"T.O CONFIG\", 02 \"Reset Flight\"" 83 --vk 84 --shift --ctrl
run keys set --root "$SIM" 83 --vk 84 --shift --ctrl --force
[ "$rc" -eq 0 ] || fail "set --force with two holders: exit $rc ($err)"
run keys conflicts --root "$SIM" --layout default
[ "$rc" -eq 1 ] || fail "conflicts found: exit $rc, expected 1"
run keys conflicts --root "$SIM" --layout default --json
[ "$rc" -eq 1 ] || fail "conflicts found (json): exit $rc, expected 1"
run keys conflicts --root "$SIM" --layout default
expect_contains "$out" "SHIFT + CTRL + T: 00 \"T.O CONFIG\" and 02 \"Reset Flight\"" "conflict pair 00/02"
expect_contains "$out" "SHIFT + CTRL + T: 00 \"T.O CONFIG\" and 83 \"Clear ECAM Alerts\"" "conflict pair 00/83"
expect_contains "$out" "SHIFT + CTRL + T: 02 \"Reset Flight\" and 83 \"Clear ECAM Alerts\"" "conflict pair 02/83"
[ "$(printf '%s\n' "$out" | grep -c .)" -eq 3 ] || fail "three pairs expected: $out"

# Slots without a command (85 to 90) are never reported: slot 90 of the file
# holds CTRL + A.
run keys set --root "$SIM" 50 --key-name A --ctrl --layout default
case "$out" in *"also bound to 90"*) fail "set notes a slot without a command: $out" ;; esac
run keys conflicts --root "$SIM" --layout default
case "$out" in *" 90 "*) fail "conflicts reports a slot without a command: $out" ;; esac
[ "$(printf '%s\n' "$out" | grep -c .)" -eq 3 ] || fail "still three pairs expected: $out"

# --- names ---------------------------------------------------------------------------
run keys names --layout french
expect_contains "$out" " 70  $SCROLL_FR" "names french"
run keys names --layout default
expect_contains "$out" " 86  ?" "names default"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all keys CLI checks passed"
