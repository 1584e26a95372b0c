#!/usr/bin/env bash
# The "Configuration" window in real windows under Wine, opened from the main
# menu on the demo folder whose Prefs.cfg holds other sections and comments:
# every control read against the file, real clicks and keys, Ok and the
# menu's note, the file changed in exactly the ten preference lines; then
# Cold & Dark and Escape; then a read-only Prefs.cfg. Screenshots go to
# $FLEET_BINARY_DIR/wine-screenshots/. Skips without a Windows build.
source "$FLEET_SOURCE_DIR/tests/wine/lib.sh"

wine_require_windows_build uiprobe.exe fleetpanel.exe
wine_setup configuration

MENU="FS9 Vantor Config"
CONFIG="Configuration"

demo="$WINE_WORK/demo sim"
"$FLEET_SOURCE_DIR/tools/make-demo.sh" "$demo" >/dev/null
prefs="$demo/Tessary/Vantor/Prefs.cfg"

# Written by hand, as users do: comments, other sections, blanks around "=".
sed 's/$/\r/' >"$prefs" <<'EOF'
; Vantor aircraft preferences, edited by hand
[Display]
Theme = dark

[Common]
; units and realism
UnitSystem = 1
UserExperience = 1
IRSAlignmentTime = 60
PanelVolume = 40
; MCDU keyboard
Modifier = 2
Locker = 0
PushbackType = 1
AutoPause = 1
FsuipcUsage = 0
FMGCSaveMode = 3

[Keys]
; key bindings
Command.01-Modifier=2
Command.01-Key=65
EOF
original="$WINE_WORK/Prefs.original.cfg"
cp "$prefs" "$original"

wine_set_sim_root "$(wine_path "$demo")"
wine_start fleetpanel.exe
expect_true "main menu opens" wine_wait_window "$MENU" 90

open_configuration() {
  wine_mouse_click "$MENU" 1000
  expect_true "$1: a real click on Aircraft Configuration opens \"$CONFIG\"" wine_wait_window "$CONFIG" 20
}

# A probe that prints nothing did not get its answer (on a loaded machine
# its call can fail); it is asked again, at most three times: a control's
# state is always 0 or 1.
checks_of() {
  local id out="" state tries
  for id in "$@"; do
    state=""
    for tries in 1 2 3; do
      state=$(wine_checked "$CONFIG" "$id")
      [ -n "$state" ] && break
    done
    out+=$state
  done
  echo "$out"
}

enabled_of() {
  local id out=""
  for id in "$@"; do out+="$(wine_enabled "$CONFIG" "$id")"; done
  echo "$out"
}

# Polls a command of this script until it prints EXPECTED (seconds).
wait_for() {
  local expected=$1 seconds=$2 i
  shift 2
  for i in $(seq 1 $((seconds * 5))); do
    [ "$("$@" 2>/dev/null)" == "$expected" ] && return 0
    sleep 0.2
  done
  return 1
}

# True when no window with CAPTION shows up within MS milliseconds.
no_window() { ! wine_probe find "$1" "$2" >/dev/null 2>&1; }

# --- The window shows the file ----------------------------------------------
open_configuration "first opening"
expect_eq "focus on Ok" "1" "$(wine_probe focus "$CONFIG")"
expect_eq "realism: Intermediate (1007-1009)" "010" "$(checks_of 1007 1008 1009)"
expect_eq "units: Imperial (1004-1005)" "01" "$(checks_of 1004 1005)"
expect_eq "modifier: Control (1013-1016)" "0100" "$(checks_of 1013 1014 1015 1016)"
expect_eq "lock key: None (1020, 1017-1019)" "1000" "$(checks_of 1020 1017 1018 1019)"
expect_eq "modifiers can be chosen without a lock key" "1111" "$(enabled_of 1013 1014 1015 1016)"
expect_eq "pushback: PPU (1023-1024)" "01" "$(checks_of 1023 1024)"
expect_eq "auto-pause on, FSUIPC off (1026, 1027)" "10" "$(checks_of 1026 1027)"
expect_eq "IRS trackbar: pos min max" "60 0 600" "$(wine_probe trackbar "$CONFIG" 1025)"
expect_eq "IRS label" "60s" "$(wine_text "$CONFIG" 1021)"
expect_eq "volume trackbar: pos min max" "40 0 100" "$(wine_probe trackbar "$CONFIG" 1003)"
expect_eq "volume label" "Medium" "$(wine_text "$CONFIG" 1006)"
expect_eq "Cold & Dark button" "Cold && Dark" "$(wine_text "$CONFIG" 1022)"
# The template's size (439 x 293 dialog units) with the dialog font.
expect_dialog_size "configuration window size in pixels" "$CONFIG" 439 293 "$WINE_BASE_X" "$WINE_BASE_Y"

png=$(wine_screenshot "$CONFIG" configuration.png)
expect_color "banner picture across the top" "22,58,100" "$(wine_control_pixel "$CONFIG" -1 "$png" 300 12)" 45

# Layout as drawn: boxes side by side share top and bottom, and every control
# lies inside the window's client area (nothing clipped).
controls=$(wine_probe controls "$CONFIG")
win=$(wine_probe rect "$CONFIG")
boxes=$(awk -F'\t' '$2 == "Button" && ($7 ~ /^(User Experience|IRS|Unit|Panel|Network|MCDU|Startup|Pushback|Auto-Pause)/) {
  split($6, r, " "); printf "%s|%d|%d|%d\n", $7, r[1], r[2], r[2] + r[4] }' <<<"$controls")
col() { awk -F'|' -v name="$1" -v f="$2" 'index($1, name) == 1 { print $f }' <<<"$boxes"; }
expect_eq "User Experience and MCDU boxes: same top" "$(col "User Experience" 3)" "$(col MCDU 3)"
expect_eq "IRS and MCDU boxes: same bottom" "$(col IRS 4)" "$(col MCDU 4)"
expect_eq "Unit System and Startup: same top and bottom" "$(col Unit 3) $(col Unit 4)" "$(col Startup 3) $(col Startup 4)"
expect_eq "Panel Sound Volume and Pushback: same top and bottom" "$(col Panel 3) $(col Panel 4)" \
  "$(col Pushback 3) $(col Pushback 4)"
expect_eq "Network Flight and Auto-Pause: same top and bottom" "$(col Network 3) $(col Network 4)" \
  "$(col Auto-Pause 3) $(col Auto-Pause 4)"
expect_eq "left column boxes: one left edge" "1" "$(for b in "User Experience" IRS Unit Panel Network; do col "$b" 2; done | sort -u | wc -l)"
expect_eq "right column boxes: one left edge" "1" "$(for b in MCDU Startup Pushback Auto-Pause; do col "$b" 2; done | sort -u | wc -l)"
read -r wx wy ww wh <<<"$win"
outside=$(awk -F'\t' -v wx="$wx" -v wy="$wy" -v ww="$ww" -v wh="$wh" '{ split($6, r, " ");
  if (r[1] < wx || r[2] < wy || r[1] + r[3] > wx + ww || r[2] + r[4] > wy + wh) print $1 " " $7 }' <<<"$controls")
expect_eq "every control inside the window" "" "$outside"

# --- Real clicks and keys, then Ok ------------------------------------------
wine_mouse_click "$CONFIG" 1009
expect_true "Expert sets its preset time" wine_probe wait-text "$CONFIG" 1021 "10m00s" 5000
expect_eq "the IRS trackbar follows" "600 0 600" "$(wine_probe trackbar "$CONFIG" 1025)"
wine_key "$CONFIG" tab
expect_true "Tab goes from the realism radios to the IRS trackbar" wine_wait_value 1025 5 focus "$CONFIG"
wine_key "$CONFIG" home
expect_true "Home: the trackbar at 0" wine_probe wait-text "$CONFIG" 1021 "0s" 5000
wine_key "$CONFIG" pagedown
expect_true "Page Down: one page on, 120 seconds" wine_probe wait-text "$CONFIG" 1021 "2m00s" 5000
expect_eq "the volume stays" "Medium" "$(wine_text "$CONFIG" 1006)"

wine_mouse_click "$CONFIG" 1018
expect_true "Caps Lock disables the four modifiers" wait_for 0000 5 enabled_of 1013 1014 1015 1016
expect_eq "their check marks stay" "0100" "$(checks_of 1013 1014 1015 1016)"
wine_mouse_click "$CONFIG" 1020
expect_true "None: the modifiers can be chosen again" wait_for 1111 5 enabled_of 1013 1014 1015 1016
expect_eq "... showing Control-Shift, the modifier that will be saved" "0010" "$(checks_of 1013 1014 1015 1016)"
wine_mouse_click "$CONFIG" 1004
wine_mouse_click "$CONFIG" 1023
wine_mouse_click "$CONFIG" 1026
wine_mouse_click "$CONFIG" 1027
expect_true "FSUIPC box checked by the click" wine_wait_value 1 5 checked "$CONFIG" 1027
expect_eq "Metric, Standard, auto-pause off, Imperial cleared" "1100" "$(checks_of 1004 1023 1026 1005)"
wine_screenshot "$CONFIG" configuration-changed.png >/dev/null

wine_mouse_click "$CONFIG" 1
expect_true "Ok: the menu's note" wine_wait_window "WARNING" 20
expect_true "the configuration window is closed" wine_wait_gone "$CONFIG" 5
note=$'NOTE: Any change made in the configuration window will be taken into account\n           only next time the aircraft is loaded in Flight Simulator.'
expect_eq "the note's text" "$note" "$(wine_text WARNING 65535)"
wine_screenshot WARNING configuration-note.png >/dev/null
wine_key WARNING enter
expect_true "the note closes" wine_wait_gone WARNING 10

# The file differs in exactly the ten preference lines, each where it was.
declare -A want=([UnitSystem]=0 [UserExperience]=2 [IRSAlignmentTime]=120 [PanelVolume]=40 [Modifier]=3
  [Locker]=0 [PushbackType]=0 [AutoPause]=0 [FsuipcUsage]=1 [FMGCSaveMode]=3)
expected="$WINE_WORK/Prefs.expected.cfg"
while IFS= read -r line; do
  key=${line%% = *}
  if [ "$key" != "$line" ] && [ -n "${want[$key]:-}" ]; then
    printf '%s=%s\r\n' "$key" "${want[$key]}"
  else
    printf '%s\n' "$line"
  fi
done <"$original" >"$expected"
expect_eq "Prefs.cfg: the ten preference lines rewritten in place, nothing else changed" "" \
  "$(diff "$expected" "$prefs")"
expect_eq "Prefs.cfg: ten lines differ from before" "10" \
  "$(diff <(tr -d '\r' <"$original") <(tr -d '\r' <"$prefs") | grep -c '^>')"
saved="$WINE_WORK/Prefs.saved.cfg"
cp "$prefs" "$saved"

# --- Cold & Dark, then Escape -----------------------------------------------
open_configuration "second opening"
expect_eq "the saved choices come back" "001 1 0010 1000" \
  "$(checks_of 1007 1008 1009) $(checks_of 1004) $(checks_of 1013 1014 1015 1016) $(checks_of 1020 1017 1018 1019)"
expect_eq "IRS label after the save" "2m00s" "$(wine_text "$CONFIG" 1021)"
wine_mouse_click "$CONFIG" 1005  # changed, then dropped by Escape
wine_mouse_click "$CONFIG" 1022
expect_true "Cold & Dark: the confirmation" wine_wait_window "Status" 20
expect_eq "its text" $'The aircraft will be Cold & Dark\nnext time you load it in FS.' "$(wine_text Status 65535)"
wine_key Status enter
expect_true "the confirmation closes" wine_wait_gone Status 10
expect_true "the window is still open" wine_wait_window "$CONFIG" 5
wine_key "$CONFIG" escape
expect_true "Escape closes the window" wine_wait_gone "$CONFIG" 10
expect_true "no note after Escape" no_window WARNING 2000
expected_cold="$WINE_WORK/Prefs.cold.cfg"
awk '{ print } /^FMGCSaveMode=/ { printf "ColdAndDark=1\r\n" }' "$saved" >"$expected_cold"
expect_eq "Prefs.cfg: only ColdAndDark=1 added, the unit click dropped" "" "$(diff "$expected_cold" "$prefs")"

# --- A read-only Prefs.cfg: the save fails and says so ----------------------
chmod a-w "$prefs"
before=$(md5sum <"$prefs")
open_configuration "read-only file"
wine_mouse_click "$CONFIG" 1024
wine_mouse_click "$CONFIG" 1
expect_true "Ok on a read-only file: an ERROR box" wine_wait_window "ERROR" 20
error_text=$(wine_text ERROR 65535)
expect_eq "its text says why and that nothing was saved" "could not be written|Nothing was saved." \
  "$(grep -o 'could not be written' <<<"$error_text")|$(tail -1 <<<"$error_text")"
wine_screenshot ERROR configuration-save-error.png >/dev/null
wine_key ERROR enter
expect_true "the ERROR box closes" wine_wait_gone ERROR 10
expect_true "the window stays open" wine_wait_window "$CONFIG" 5
expect_eq "with the user's choice" "01" "$(checks_of 1023 1024)"
wine_mouse_click "$CONFIG" 2
expect_true "Cancel closes it" wine_wait_gone "$CONFIG" 10
expect_true "no note after a failed save" no_window WARNING 2000
expect_eq "the file is unchanged" "$before" "$(md5sum <"$prefs")"
chmod u+w "$prefs"

wine_click "$MENU" 2
expect_true "Exit closes the main menu" wine_wait_gone "$MENU" 20
expect_true "the program ends with it" wine_wait_exit 30

echo "screenshots: $WINE_SHOTS"
wine_finish
