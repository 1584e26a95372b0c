#!/usr/bin/env bash
# "Load to..." in real windows under Wine, on the demo folder: the A320 load
# manager's "Load to..." button clicked with the mouse, 150 passengers and
# 3000 kg typed with real keys, Enter (OK) in the small window sets the
# sliders and boxes, OK in the load manager saves; the four station lines of
# the A320's aircraft.cfg then hold the load the rules place (12 business and
# 138 economy passengers, both holds at 38 %). A target above the maximum
# zero fuel weight asks the overweight question, and Enter on it answers No:
# the Load to window stays open and nothing changes. The same windows are
# photographed at 100 % and 150 % display scaling
# (wine-screenshots/load-to-*.png, loadmanager-load-to-*.png). Skips without
# a Windows build (FLEET_WINDOWS_BIN).
source "$FLEET_SOURCE_DIR/tests/wine/lib.sh"

wine_require_windows_build uiprobe.exe fleetpanel.exe
wine_setup load-to

MENU="FS9 Vantor Config"
SELECTOR="Aircraft Selector"
A320="A320 Load Manager"
LOAD_TO="Load To"

demo="$WINE_WORK/demo sim"
"$FLEET_SOURCE_DIR/tools/make-demo.sh" "$demo" >/dev/null
a320_main="$demo/Aircraft/Tessary Zel A320/Aircraft.cfg"
# The same folder for fleetcli, which must place the same load.
cli_demo="$WINE_WORK/cli demo"
cp -r "$demo" "$cli_demo"
wine_set_sim_root "$(wine_path "$demo")"

open_a320() {
  wine_mouse_click "$MENU" 1001
  wine_wait_window "$SELECTOR" 20 || return 1
  wine_mouse_click "$SELECTOR" 1010
  wine_wait_value 1 10 checked "$SELECTOR" 1010 || return 1
  wine_mouse_click "$SELECTOR" 2
  wine_wait_window "$A320" 20
}
open_load_to() {
  wine_mouse_click "$A320" 1040
  wine_wait_window "$LOAD_TO" 20
}
passengers_given() { [ -n "$(wine_text "$LOAD_TO" 1041)" ]; }
random_note_shown() { grep -q "^Random load, seed [0-9]*: load factor [0-9]* %" <<<"$(wine_text "$LOAD_TO" 1048)"; }
# The weight (pounds) of station N of the A320's main file.
station() {
  tr -d '\r' <"$a320_main" | sed -n "s/^station_load\.$1=\"\([0-9]*\).*/\1/p"
}
# Kilograms as a station line holds them: whole pounds, the fraction dropped.
pounds() {
  awk -v kg="$1" 'BEGIN { printf "%d", kg * 2.204585537918871 }'
}

wine_start fleetpanel.exe
expect_true "main menu opens" wine_wait_window "$MENU" 90
expect_true "the A320 load manager opens" open_a320
expect_eq "the demo load: 12 / 116 / 44 % / 42 %" "12 116 44 42" \
  "$(wine_shows "$A320" 1012 12) $(wine_text "$A320" 1015) $(wine_text "$A320" 1016) $(wine_text "$A320" 1017)"
business_before=$(station 4)
wine_screenshot "$A320" loadmanager-load-to-100.png >/dev/null

# --- 150 passengers and 3000 kg, typed ----------------------------------------------
expect_true "Load to... opens the small window" open_load_to
expect_true "the focus is in Passengers" wine_wait_value 1041 5 focus "$LOAD_TO"
expect_eq "the unit beside Cargo" "kg" "$(wine_text "$LOAD_TO" 1045)"
expect_eq "the seats beside Passengers" "of 150 seats" "$(wine_text "$LOAD_TO" 1044)"
xdotool type --delay 60 150
xdotool key --delay 60 Tab
xdotool type --delay 60 3000
wine_wait_value 3000 10 text "$LOAD_TO" 1042
expect_eq "the boxes hold what was typed" "150 3000 " \
  "$(wine_text "$LOAD_TO" 1041) $(wine_text "$LOAD_TO" 1042) $(wine_text "$LOAD_TO" 1043)"
wine_screenshot "$LOAD_TO" load-to-a320.png >/dev/null
xdotool key Return
expect_true "Enter is OK: the window closes" wine_wait_gone "$LOAD_TO" 10
economy=$(wine_shows "$A320" 1015 138)
expect_eq "the boxes follow: 12 / 138 / 38 % / 38 %" "12 138 38 38" \
  "$(wine_text "$A320" 1012) $economy $(wine_text "$A320" 1016) $(wine_text "$A320" 1017)"
expect_eq "the trackbars hold the load" "138 38 38" \
  "$(wine_probe trackbar "$A320" 1010 | cut -d' ' -f1) $(wine_probe trackbar "$A320" 1013 | cut -d' ' -f1) $(wine_probe trackbar "$A320" 1014 | cut -d' ' -f1)"
# 38 % of 3402 kg and of 4536 kg: 1292 + 1723 = 3015 kg, the even fill nearest 3000.
expect_eq "cargo weight" "3015" "$(wine_shows "$A320" 1029 3015)"
expect_eq "ZFW: 42230 + 11250 + 3015" "56495" "$(wine_shows "$A320" 1030 56495)"
expect_eq "room below 61000 kg" "4505" "$(wine_shows "$A320" 1037 4505)"
expect_eq "the rear cabin gauge follows" "138" "$(wine_probe progress "$A320" 1026 | cut -d' ' -f1)"
wine_screenshot "$A320" loadmanager-after-load-to.png >/dev/null
expect_eq "nothing written before OK" "$business_before" "$(station 4)"

wine_mouse_click "$A320" 1
expect_true "OK saves: the notice" wine_wait_window "WARNING" 20
expect_eq "no question: below the maximum" "The new payload has been saved in the aircraft file (aircraft.cfg)." \
  "$(wine_message_text WARNING | head -1)"
wine_key WARNING enter
wine_wait_gone WARNING 10
wine_wait_gone "$A320" 10
expect_eq "business station: 12 passengers, as the file held them" "$business_before" "$(station 4)"
expect_eq "economy station: 138 x 75 kg" "$(pounds $((138 * 75)))" "$(station 5)"
expect_eq "forward hold station: 38 % of 3402 kg" "$(pounds $((38 * 3402 / 100)))" "$(station 2)"
expect_eq "aft hold station: 38 % of 4536 kg" "$(pounds $((38 * 4536 / 100)))" "$(station 3)"
# fleetcli payload set --pax 150 --cargo 3000 on the same folder writes the
# same station lines into both files of the A320.
"${FLEETCLI:?}" payload set --root "$cli_demo" --aircraft A320 --pax 150 --cargo 3000 >/dev/null
for file in "Tessary Zel A320/Aircraft.cfg" "Tessary Zel A320IAE/Aircraft.cfg"; do
  expect_eq "fleetcli agrees with the window: $file" \
    "$(grep -ai '^station_load' "$demo/Aircraft/$file" | tr -d '\r')" \
    "$(grep -ai '^station_load' "$cli_demo/Aircraft/$file" | tr -d '\r')"
done

# --- Above the maximum zero fuel weight: Enter answers No ----------------------------
cp "$a320_main" "$WINE_WORK/a320-saved.cfg"
expect_true "the load manager opens again" open_a320
expect_eq "with the saved load" "56495" "$(wine_shows "$A320" 1030 56495)"
expect_true "Load to... again" open_load_to
expect_eq "the boxes open empty" "  " \
  "$(wine_text "$LOAD_TO" 1041) $(wine_text "$LOAD_TO" 1042) $(wine_text "$LOAD_TO" 1043)"
wine_mouse_click "$LOAD_TO" 1043
wine_wait_value 1043 5 focus "$LOAD_TO" >/dev/null
xdotool type --delay 60 61400
wine_wait_value 61400 10 text "$LOAD_TO" 1043
xdotool key Return
expect_true "a target above 61000 kg asks first" wine_wait_window "WARNING" 20
expect_true "the load manager's question" grep -qxF "Save this payload anyway?" <(wine_probe controls WARNING)
expect_eq "No has the focus" "7" "$(wine_probe focus WARNING)"
wine_screenshot WARNING load-to-overweight-question.png >/dev/null
xdotool key Return
expect_true "Enter closes the question" wine_wait_gone WARNING 10
expect_true "and the Load to window stays open" wine_wait_window "$LOAD_TO" 5
expect_eq "the load manager unchanged" "56495" "$(wine_text "$A320" 1030)"
wine_key "$LOAD_TO" escape
expect_true "Escape closes Load to" wine_wait_gone "$LOAD_TO" 10
expect_eq "still unchanged" "56495 138" "$(wine_text "$A320" 1030) $(wine_text "$A320" 1015)"
wine_key "$A320" escape
wine_wait_gone "$A320" 10
expect_true "the file as it was saved" cmp -s "$WINE_WORK/a320-saved.cfg" "$a320_main"
wine_stop

# --- 150 %: the button and the small window legible -----------------------------------
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wine_stop
wine_start fleetpanel.exe
expect_true "main menu opens (150 %)" wine_wait_window "$MENU" 90
expect_true "the A320 load manager opens (150 %)" open_a320
wine_screenshot "$A320" loadmanager-load-to-150.png >/dev/null
expect_true "Load to... opens the small window (150 %)" open_load_to
wine_screenshot "$LOAD_TO" load-to-150.png >/dev/null
wine_mouse_click "$LOAD_TO" 1047
expect_true "Random fills Passengers" wait_until 10 passengers_given
# Waited for like the boxes: one read of a loaded machine once found no window.
expect_true "and says what it drew" wait_until 10 random_note_shown
wine_screenshot "$LOAD_TO" load-to-random-150.png >/dev/null
wine_key "$LOAD_TO" escape
wine_wait_gone "$LOAD_TO" 10
wine_key "$A320" escape
wine_wait_gone "$A320" 10
wine_stop

echo "screenshots: $WINE_SHOTS"
wine_finish
