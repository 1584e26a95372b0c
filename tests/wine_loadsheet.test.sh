#!/usr/bin/env bash
# Weights against limits and the loadsheet in real windows under Wine, on the
# demo folder: the A320 load manager filled above its maximum zero fuel
# weight (the room turns negative and the boxes red), OK asks whether to save
# anyway, No goes back, a lighter payload is saved; the fuel planner opens
# with that zero fuel weight, Enter validates, the weights column shows the
# take-off and landing weights against their limits; "Loadsheet..." opens the
# loadsheet, which shows what fleetcli loadsheet prints for the same folder;
# a flight header typed into its entries with real keys prints at the top of
# the text (an entry it cannot hold noted and left out), and the window, the
# clipboard after Copy and the file saved through the "Save As" box all hold
# what fleetcli loadsheet prints with the same header options; "Save As"
# opens in the user's Documents folder; "Print..." without a printer says so,
# and with one (installed by testprinter.exe) opens the standard Print box;
# the entries are there again at the next opening. Screenshots go to
# $FLEET_BINARY_DIR/wine-screenshots/loadsheet-*.png. Skips without a Windows
# build (FLEET_WINDOWS_BIN).
source "$FLEET_SOURCE_DIR/tests/wine/lib.sh"

wine_require_windows_build uiprobe.exe fleetpanel.exe
wine_setup loadsheet

MENU="FS9 Vantor Config"
SELECTOR="Aircraft Selector"
A320="A320 Load Manager"
PLANNER="Fuel Planner"
SHEET="Loadsheet"

# The user's Documents folder a folder of the prefix's own (Wine links it to
# the home folder), where the "Save As" box opens.
documents_unix=$(find "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 2 -name Documents -type l -print -quit)
if [ -n "$documents_unix" ]; then
  rm "$documents_unix"
  mkdir "$documents_unix"
fi

demo="$WINE_WORK/demo sim"
"$FLEET_SOURCE_DIR/tools/make-demo.sh" "$demo" >/dev/null
wine_set_sim_root "$(wine_path "$demo")"

choose() {
  local button=$1 aircraft=$2
  wine_mouse_click "$MENU" "$button"
  wine_wait_window "$SELECTOR" 20 || return 1
  wine_mouse_click "$SELECTOR" "$aircraft"
  wine_wait_value 1 10 checked "$SELECTOR" "$aircraft" || return 1
  wine_mouse_click "$SELECTOR" 2
}
# Moves trackbar ID of the load manager to its end with the keyboard.
to_end() {
  wine_mouse_click "$A320" "$1"
  wine_wait_value "$1" 5 focus "$A320" >/dev/null
  wine_key "$A320" "$2"
}

wine_start fleetpanel.exe
expect_true "main menu opens" wine_wait_window "$MENU" 90

# --- The load manager above its maximum zero fuel weight ---------------------------
choose 1001 1010
expect_true "the A320 load manager opens" wine_wait_window "$A320" 20
# The demo payload: 55231 kg, 5769 kg below the A320's 61000 kg.
expect_eq "maximum zero fuel weight" "61000" "$(wine_shows "$A320" 1036 61000)"
expect_eq "room below it" "5769" "$(wine_shows "$A320" 1037 5769)"
for id in 1018 1010 1013 1014; do to_end "$id" end; done
expect_eq "full cabins and holds: 61418 kg" "61418" "$(wine_shows "$A320" 1030 61418)"
expect_eq "the room is negative" "-418" "$(wine_shows "$A320" 1037 -418)"
png=$(wine_screenshot "$A320" loadsheet-loadmanager-over-mzfw.png)
expect_color "the ZFW box turns red" "200,0,0" "$(wine_control_pixel "$A320" 1030 "$png" 10 12)" 30
expect_color "the room box light red" "255,150,150" "$(wine_control_pixel "$A320" 1037 "$png" 4 4)" 30

wine_mouse_click "$A320" 1
expect_true "OK above the limit asks first" wine_wait_window "WARNING" 20
expect_eq "the question" \
  "The zero fuel weight of this payload, 61418 kg, is above the maximum zero fuel weight of the A320 (61000 kg, A320-200 77/64.5/61 t) by 418 kg." \
  "$(wine_message_text WARNING | head -1)"
expect_true "and asks whether to save anyway" grep -qxF "Save this payload anyway?" <(wine_probe controls WARNING)
expect_eq "it offers Yes and No" "1 1" \
  "$(wine_probe enabled WARNING 6 2>/dev/null) $(wine_probe enabled WARNING 7 2>/dev/null)"
wine_screenshot WARNING loadsheet-save-anyway-question.png >/dev/null
wine_mouse_click WARNING 7
expect_true "No closes the question" wine_wait_gone WARNING 10
expect_true "and the load manager stays open" wine_wait_window "$A320" 5
to_end 1014 home
expect_eq "the aft hold emptied: 56882 kg" "56882" "$(wine_shows "$A320" 1030 56882)"
expect_eq "room again" "4118" "$(wine_shows "$A320" 1037 4118)"
wine_mouse_click "$A320" 1
expect_true "saved: the notice" wine_wait_window "WARNING" 20
expect_eq "the saved notice, no question" "The new payload has been saved in the aircraft file (aircraft.cfg)." \
  "$(wine_message_text WARNING | head -1)"
wine_mouse_click WARNING 1
wine_wait_gone WARNING 10
wine_wait_gone "$A320" 10

# --- The fuel planner: weights against limits, then the loadsheet --------------------
choose 1002 1010
expect_true "the planner opens" wine_wait_window "$PLANNER" 20
expect_eq "the saved zero fuel weight" "56882" "$(wine_shows "$PLANNER" 1012 56882)"
expect_eq "the weight variant the aircraft.cfg selects" "Limits: A320-200 77/64.5/61 t
MTOW of aircraft.cfg" "$(wine_text "$PLANNER" 1049)"
expect_eq "no loadsheet before a plan" "0" "$(wine_enabled "$PLANNER" 1050)"
xdotool type --delay 60 500
xdotool key --delay 60 Tab
xdotool type --delay 60 35000
wine_wait_value 35000 10 text "$PLANNER" 1010
xdotool key Return
expect_eq "fuel on board" "5404" "$(wine_shows "$PLANNER" 1032 5404)"
row() { echo "$(wine_text "$PLANNER" "$1") $(wine_text "$PLANNER" "$2") $(wine_text "$PLANNER" "$3")"; }
# The dry operating weight holds the demo's two pilots' stations (77 kg each),
# which the load manager's zero fuel weight leaves out.
expect_eq "ZFW row: 56882 + pilots 154" "57036 61000 3964" "$(row 1039 1040 1041)"
expect_eq "TOW row: 57036 + 5404 - 200" "62240 77000 14760" "$(row 1042 1043 1044)"
expect_eq "LW row: 62240 - trip 4004" "58236 64500 6264" "$(row 1045 1046 1047)"
expect_eq "trip fuel" "4004" "$(wine_text "$PLANNER" 1014)"
expect_eq "the limiting one" "Underload 3964 kg
limited by MZFW" "$(wine_text "$PLANNER" 1048)"
expect_eq "the loadsheet button is enabled" "1" "$(wine_enabled "$PLANNER" 1050)"
png=$(wine_screenshot "$PLANNER" loadsheet-fuel-planner.png)
expect_dialog_size "the planner widened by the weights column" "$PLANNER" 499 335 "$WINE_BASE_X" "$WINE_BASE_Y"
expect_color "TOW box white: within its limit" "255,255,255" "$(wine_control_pixel "$PLANNER" 1042 "$png" 3 3)" 20

wine_mouse_click "$PLANNER" 1050
expect_true "Loadsheet... opens the loadsheet" wine_wait_window "$SHEET" 20
wine_screenshot "$SHEET" loadsheet-window.png >/dev/null
expected=$("$FLEETCLI" loadsheet --root "$demo" --aircraft A320 --distance 500 --altitude 35000)
expect_eq "no header entry: the window shows what fleetcli loadsheet prints" "$expected" \
  "$(wine_text "$SHEET" 1001 | tr -d '\r')"

# The flight header typed with real keys, Tab from entry to entry; an
# underscore in the registration is refused: shown in its box, not printed.
wine_mouse_click "$SHEET" 1004
wine_wait_value 1004 5 focus "$SHEET" >/dev/null
for entry in VZ123 18DEC26 D_AVZA eddf LFPG 2/4; do
  [ "$entry" = VZ123 ] || xdotool key --delay 60 Tab
  xdotool type --delay 60 "$entry"
done
wine_wait_value "2/4" 10 text "$SHEET" 1009
expect_eq "the refused registration stays in its box" "D_AVZA" "$(wine_text "$SHEET" 1006)"
expect_eq "and the window says it is not printed" \
  "Not printed: Reg. (only letters, digits, blanks and - / . are allowed)" "$(wine_text "$SHEET" 1010)"
expect_eq "the text prints the others under its title" "FLT VZ123  DATE 18DEC26
FROM EDDF  TO LFPG  CREW 2/4" "$(wine_text "$SHEET" 1001 | sed -n 2,3p | tr -d '\r')"
wine_screenshot "$SHEET" loadsheet-header-refused.png >/dev/null
# Mended in place: the underscore deleted, a hyphen typed.
wine_mouse_click "$SHEET" 1006
wine_wait_value 1006 5 focus "$SHEET" >/dev/null
xdotool key --delay 60 Home Right Delete
xdotool type --delay 60 -- "-"
header=(--flight VZ123 --date 18DEC26 --registration D-AVZA --from EDDF --to LFPG --crew 2/4)
expected=$("$FLEETCLI" loadsheet --root "$demo" --aircraft A320 --distance 500 --altitude 35000 "${header[@]}")
wine_wait_value "$expected" 10 text "$SHEET" 1001
expect_eq "typed header: the window shows what fleetcli loadsheet prints with the same header" "$expected" \
  "$(wine_text "$SHEET" 1001 | tr -d '\r')"
expect_eq "no note once every entry prints" "" "$(wine_text "$SHEET" 1010)"
wine_screenshot "$SHEET" loadsheet-window-header.png >/dev/null

wine_mouse_click "$SHEET" 1002
wine_wait_value "$expected" 10 clipboard
expect_eq "Copy: the clipboard holds the text shown" "$expected" "$(wine_probe clipboard)"

# Save As: the platform's box, the path typed over the proposed name.
saved="$WINE_WORK/saved loadsheet.txt"
wine_mouse_click "$SHEET" 1003
expect_true "Save As... asks where" wine_wait_window "Save Loadsheet" 20
wine_screenshot "Save Loadsheet" loadsheet-save-as.png >/dev/null
xdotool key --delay 60 ctrl+a
xdotool type --delay 30 "$(wine_path "$saved")"
xdotool key --delay 60 Return
expect_true "the box closes" wine_wait_gone "Save Loadsheet" 20
expect_true "the file is written" wait_until 10 test -s "$saved"
expect_eq "the saved file holds the text shown" "$expected" "$(tr -d '\r' <"$saved")"
expect_eq "with Windows line ends" "$(wc -l <"$saved")" "$(grep -c $'\r$' "$saved")"

# Save As opens in the user's Documents folder: a bare name lands there.
wine_mouse_click "$SHEET" 1003
expect_true "Save As... asks again" wine_wait_window "Save Loadsheet" 20
xdotool key --delay 60 ctrl+a
xdotool type --delay 30 "bare name"
xdotool key --delay 60 Return
expect_true "the box closes" wine_wait_gone "Save Loadsheet" 20
documents=$(cd "$WINE_WORK" && wine cmd /c 'echo %USERPROFILE%\Documents' 2>/dev/null | tr -d '\r')
expect_true "the Documents folder is known ($documents)" test -n "$documents"
bare="$(winepath -u "$documents" 2>/dev/null)/bare name.txt"
expect_true "a bare name is saved in Documents ($bare)" wait_until 10 test -s "$bare"
expect_eq "with the text shown" "$expected" "$(tr -d '\r' <"$bare")"

# Print with no printer installed: the window says so and what to do.
wine_mouse_click "$SHEET" 1011
expect_true "Print... without a printer: the error box" wine_wait_window "ERROR" 20
expect_eq "its message" \
  "No printer is installed. Add a printer in Windows, or save the loadsheet as a text file and print it from another program." \
  "$(wine_message_text ERROR | head -1)"
wine_screenshot ERROR loadsheet-no-printer.png >/dev/null
wine_mouse_click ERROR 1
expect_true "OK closes it" wine_wait_gone ERROR 10

# A printer installed (Wine's PostScript driver): the standard Print box.
wine_run testprinter.exe "Test Printer" "FILE:" >/dev/null
wine_mouse_click "$SHEET" 1011
expect_true "Print... opens the Print box" wine_wait_window "Print" 20
expect_eq "it offers the installed printer" "Test Printer" "$(wine_text "Print" 1139)"
wine_screenshot "Print" loadsheet-print.png >/dev/null
wine_mouse_click "Print" 2
expect_true "Cancel closes the Print box" wine_wait_gone "Print" 10
expect_true "and prints nothing, without a word" wine_stays_away "ERROR" 2
expect_true "the loadsheet stays open" wine_wait_window "$SHEET" 5

wine_key "$SHEET" escape
expect_true "Escape ends the loadsheet" wine_wait_gone "$SHEET" 10
wine_mouse_click "$PLANNER" 1050
expect_true "the loadsheet opens again" wine_wait_window "$SHEET" 20
expect_eq "with the entries as left" "VZ123 D-AVZA eddf" \
  "$(wine_text "$SHEET" 1004) $(wine_text "$SHEET" 1006) $(wine_text "$SHEET" 1007)"
expect_eq "and the same text" "$expected" "$(wine_text "$SHEET" 1001 | tr -d '\r')"
wine_mouse_click "$SHEET" 2
expect_true "Close ends the loadsheet" wine_wait_gone "$SHEET" 10
# An entry changed after the plan: the figures stay, marked out of date, and
# neither the loadsheet nor the chart opens until the next Validate.
NOTE="Entries changed: press Validate for the new figures."
wine_mouse_click "$PLANNER" 1009
wine_wait_value 1009 5 focus "$PLANNER" >/dev/null
xdotool key --delay 60 End shift+Home
xdotool type --delay 60 1000
expect_eq "the note beside Validate" "$NOTE" "$(wine_shows "$PLANNER" 1054 "$NOTE")"
expect_eq "Loadsheet... and Balance... disabled" "0 0" "$(wine_enabled "$PLANNER" 1050) $(wine_enabled "$PLANNER" 1053)"
expect_eq "the plan's trip fuel stays for comparison" "4004" "$(wine_text "$PLANNER" 1014)"
wine_screenshot "$PLANNER" loadsheet-fuel-planner-out-of-date.png >/dev/null
xdotool key Return
expect_eq "Validate: the note goes" "" "$(wine_shows "$PLANNER" 1054 "")"
expect_eq "and both buttons are back" "1 1" "$(wine_enabled "$PLANNER" 1050) $(wine_enabled "$PLANNER" 1053)"
expect_true "with the new flight's trip fuel ($(wine_text "$PLANNER" 1014))" test "$(wine_text "$PLANNER" 1014)" != 4004

wine_mouse_click "$PLANNER" 2
expect_true "Close ends the planner" wine_wait_gone "$PLANNER" 10

wine_click "$MENU" 2
expect_true "Exit closes the main menu" wine_wait_gone "$MENU" 20
expect_true "the program ends with it" wine_wait_exit 30

echo "screenshots: $WINE_SHOTS"
wine_finish
