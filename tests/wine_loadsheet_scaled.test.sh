#!/usr/bin/env bash
# The fuel planner's out-of-date figures and the loadsheet's Print at 150 %
# display scaling (144 dots per inch) in real windows under Wine: the note
# beside Validate and the disabled buttons after an entry changes, the
# loadsheet window with its Print... button, the error box without a printer
# and the Print box with one, each fully on screen. Screenshots go to
# $FLEET_BINARY_DIR/wine-screenshots/loadsheet-150-*.png. Skips without a
# Windows build (FLEET_WINDOWS_BIN).
source "$FLEET_SOURCE_DIR/tests/wine/lib.sh"

wine_require_windows_build uiprobe.exe fleetpanel.exe testprinter.exe
wine_setup loadsheet-scaled
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1

MENU="FS9 Vantor Config"
SELECTOR="Aircraft Selector"
PLANNER="Fuel Planner"
SHEET="Loadsheet"
NOTE="Entries changed: press Validate for the new figures."

demo="$WINE_WORK/demo sim"
"$FLEET_SOURCE_DIR/tools/make-demo.sh" "$demo" >/dev/null
wine_set_sim_root "$(wine_path "$demo")"

# True when window CAPTION lies wholly within the 1280 x 1024 screen.
on_screen() {
  local x y w h
  read -r x y w h <<<"$(wine_probe rect "$1")"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 1024 ]
}

wine_start fleetpanel.exe
expect_true "main menu opens" wine_wait_window "$MENU" 90
wine_mouse_click "$MENU" 1002
expect_true "the selector opens" wine_wait_window "$SELECTOR" 20
wine_mouse_click "$SELECTOR" 1010
wine_wait_value 1 10 checked "$SELECTOR" 1010
wine_mouse_click "$SELECTOR" 2
expect_true "the planner opens" wine_wait_window "$PLANNER" 20
# The worked example typed: distance, altitude, cost index, zero fuel weight.
for entry in 500 35000 50 60000; do
  [ "$entry" = 500 ] || xdotool key --delay 60 Tab
  xdotool type --delay 60 "$entry"
done
wine_wait_value 60000 10 text "$PLANNER" 1012
xdotool key Return
expect_eq "Validate: the worked example's trip fuel" "4135" "$(wine_shows "$PLANNER" 1014 4135)"
wine_mouse_click "$PLANNER" 1009
wine_wait_value 1009 5 focus "$PLANNER" >/dev/null
xdotool key --delay 60 End shift+Home
xdotool type --delay 60 1000
expect_eq "a changed entry: the note" "$NOTE" "$(wine_shows "$PLANNER" 1054 "$NOTE")"
expect_eq "Loadsheet... and Balance... disabled" "0 0" "$(wine_enabled "$PLANNER" 1050) $(wine_enabled "$PLANNER" 1053)"
expect_true "the planner is on screen" on_screen "$PLANNER"
wine_screenshot "$PLANNER" loadsheet-150-fuel-planner-out-of-date.png >/dev/null
xdotool key Return
expect_eq "Validate: the note goes" "" "$(wine_shows "$PLANNER" 1054 "")"

wine_mouse_click "$PLANNER" 1050
expect_true "Loadsheet... opens the loadsheet" wine_wait_window "$SHEET" 20
expect_eq "with Print..." "Print..." "$(wine_text "$SHEET" 1011)"
expect_true "the loadsheet is on screen" on_screen "$SHEET"
wine_screenshot "$SHEET" loadsheet-150-window.png >/dev/null
wine_mouse_click "$SHEET" 1011
expect_true "without a printer: the error box" wine_wait_window "ERROR" 20
wine_screenshot ERROR loadsheet-150-no-printer.png >/dev/null
wine_mouse_click ERROR 1
expect_true "OK closes it" wine_wait_gone ERROR 10
wine_run testprinter.exe "Test Printer" "FILE:" >/dev/null
wine_mouse_click "$SHEET" 1011
expect_true "with a printer: the Print box" wine_wait_window "Print" 20
expect_true "the Print box is on screen" on_screen "Print"
wine_screenshot "Print" loadsheet-150-print.png >/dev/null
wine_mouse_click "Print" 2
expect_true "Cancel closes the Print box" wine_wait_gone "Print" 10
wine_mouse_click "$SHEET" 2
expect_true "Close ends the loadsheet" wine_wait_gone "$SHEET" 10
wine_mouse_click "$PLANNER" 2
expect_true "Close ends the planner" wine_wait_gone "$PLANNER" 10
wine_click "$MENU" 2
expect_true "Exit closes the main menu" wine_wait_gone "$MENU" 20

echo "screenshots: $WINE_SHOTS"
wine_finish
