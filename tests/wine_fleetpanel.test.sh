#!/usr/bin/env bash
# The configurator in real windows under Wine: the main menu, the aircraft
# selector loop and the exit, once with the simulator's registry value set to
# a demo folder and once without it. Screenshots go to
# $FLEET_BINARY_DIR/wine-screenshots/. Skips without a Windows build
# (FLEET_WINDOWS_BIN).
source "$FLEET_SOURCE_DIR/tests/wine/lib.sh"

wine_require_windows_build uiprobe.exe fleetpanel.exe fleetpanel-paths.exe
wine_setup fleetpanel

MENU="FS9 Vantor Config"
SELECTOR="Aircraft Selector"
ART="$FLEET_SOURCE_DIR/fleetpanel/res"
# The menu's banners in button order, the selector's pictures by button id.
BANNERS=(menu-configuration menu-loadmanager menu-fuelplanner menu-keyconfig)
declare -A AIRCRAFT=([1008]=a318 [1009]=a319 [1010]=a320 [1011]=a321 [1012]=acj)

demo="$WINE_WORK/demo sim"
if [ -x "$FLEET_SOURCE_DIR/tools/make-demo.sh" ]; then
  "$FLEET_SOURCE_DIR/tools/make-demo.sh" "$demo" >/dev/null
else
  mkdir -p "$demo/Aircraft" "$demo/Tessary/Vantor"
fi
# The program is started from a folder two levels below a stand-in root, as
# from the simulator's Modules folder.
export WINE_CWD="$WINE_WORK/root/Modules/Vantor"
mkdir -p "$WINE_CWD"

check_menu() {
  local shot=$1
  expect_true "main menu \"$MENU\" opens" wine_wait_window "$MENU" 90
  local controls
  controls=$(wine_probe controls "$MENU")
  expect_eq "menu buttons: ids and captions" \
    "1000 Aircraft Configuration|1001 Load Manager|1002 Fuel Planner|1003 Fuel Planner|2 Exit|" \
    "$(awk -F'\t' '{printf "%s %s|", $1, $7}' <<<"$controls")"
  expect_eq "menu buttons all enabled" "enabled enabled enabled enabled enabled " \
    "$(awk -F'\t' '{printf "%s ", $3}' <<<"$controls")"
  expect_true "menu window has the application icon" wine_window_has_icon "$MENU"
  # The template's size (319 x 227 dialog units) with the dialog font.
  expect_dialog_size "main menu size in pixels" "$MENU" 319 227 "$WINE_BASE_X" "$WINE_BASE_Y"
  local png
  png=$(wine_screenshot "$MENU" "$shot")
  # The banners are drawn on the buttons: deep blue where a plain button is
  # grey, and the whole banner fills its button.
  local id banner
  for id in 1000 1001 1002 1003; do
    banner="$ART/${BANNERS[$((id - 1000))]}.bmp"
    expect_color "banner picture on button $id (deep blue at its top right)" "34,65,105" \
      "$(wine_picture_pixel "$MENU" "$id" "$png" "$banner" 414 12)" 45
    expect_picture "banner $(basename "$banner") fills button $id" "$MENU" "$id" "$png" "$banner"
  done
}

check_selector() {
  local what=$1 shot=$2
  expect_true "$what: selector opens" wine_wait_window "$SELECTOR" 20
  local checks
  checks=$(for id in 1008 1009 1010 1011 1012; do wine_checked "$SELECTOR" "$id"; done | tr -d '\n')
  expect_eq "$what: no aircraft pressed at opening" "00000" "$checks"
  expect_eq "$what: button text" "Select an aircraft..." "$(wine_text "$SELECTOR" 2)"
  if [ -n "$shot" ]; then
    expect_dialog_size "$what: selector size in pixels" "$SELECTOR" 154 277 "$WINE_BASE_X" "$WINE_BASE_Y"
    local png
    png=$(wine_screenshot "$SELECTOR" "$shot")
    expect_color "$what: A320 picture (its designation in navy)" "18,51,94" \
      "$(wine_picture_pixel "$SELECTOR" 1010 "$png" "$ART/aircraft-a320.bmp" 25 25)" 60
    local id
    for id in 1008 1009 1010 1011 1012; do
      expect_picture "$what: picture ${AIRCRAFT[$id]} fills button $id" "$SELECTOR" "$id" "$png" \
        "$ART/aircraft-${AIRCRAFT[$id]}.bmp"
    done
  fi
}

# --- Run 1: the registry names the demo folder -----------------------------
wine_set_sim_root "$(wine_path "$demo")"
paths=$(wine_run fleetpanel-paths.exe)
expect_eq "registry value read from the 32-bit view" "SimRoot=$(wine_path "$demo")" "$(head -1 <<<"$paths")"
expect_eq "PrefsPath below it" "PrefsPath=$(wine_path "$demo")\\Tessary\\Vantor\\Prefs.cfg" "$(tail -1 <<<"$paths")"

wine_start fleetpanel.exe
check_menu fleetpanel-main-menu.png

wine_click "$MENU" 1001
check_selector "load manager" fleetpanel-aircraft-selector.png
first=$(wine_window_handle "$SELECTOR")
wine_key "$SELECTOR" escape
another_selector() {
  local now
  now=$(wine_window_handle "$SELECTOR" 2>/dev/null)
  [ -n "$now" ] && [ "$now" != "$first" ]
}
expect_true "Escape before choosing opens the selector again" wait_until 10 another_selector
check_selector "reopened" ""

# A real mouse click on A320, then ACJ: the last one stays pressed.
wine_mouse_click "$SELECTOR" 1010
expect_true "A320 pressed after a mouse click" wine_wait_value 1 10 checked "$SELECTOR" 1010
wine_click "$SELECTOR" 1012
wine_wait_value 1 10 checked "$SELECTOR" 1012
checks=$(for id in 1008 1009 1010 1011 1012; do wine_checked "$SELECTOR" "$id"; done | tr -d '\n')
expect_eq "ACJ pressed, A320 released" "00001" "$checks"
wine_screenshot "$SELECTOR" fleetpanel-aircraft-selector-acj.png >/dev/null
wine_click "$SELECTOR" 2
expect_true "an aircraft was chosen: the selector stays closed" wine_wait_gone "$SELECTOR" 10
expect_true "no selector after the choice" wine_stays_away "$SELECTOR" 2
# The demo folder has an ACJ: its load manager opens; Cancel ends the flow.
expect_true "the ACJ load manager opens" wine_wait_window "ACJ Load Manager" 20
wine_click "ACJ Load Manager" 2
expect_true "Cancel closes it" wine_wait_gone "ACJ Load Manager" 10
expect_true "back at the main menu" wine_wait_window "$MENU" 5

wine_click "$MENU" 2
expect_true "Exit closes the main menu" wine_wait_gone "$MENU" 20
expect_true "the program ends with it" wine_wait_exit 30

# --- Run 2: no registry value: the working-folder fallback -------------------
wine_set_sim_root
paths=$(wine_run fleetpanel-paths.exe)
expect_eq "without the registry value: working folder and two parent steps" \
  "SimRoot=$(wine_path "$WINE_CWD")\\..\\.." "$(head -1 <<<"$paths")"

wine_start fleetpanel.exe
check_menu fleetpanel-main-menu-no-registry.png
wine_click "$MENU" 1002
check_selector "fuel planner" ""
wine_click "$SELECTOR" 1008
expect_true "A318 pressed" wine_wait_value 1 10 checked "$SELECTOR" 1008
wine_key "$SELECTOR" enter  # Enter ends the selector (there is no default button: OK)
expect_true "A318 chosen with Enter: the selector closes" wine_wait_gone "$SELECTOR" 10
expect_true "no selector after the choice" wine_stays_away "$SELECTOR" 2
# No simulator below the working folder: the fuel planner flow refuses.
expect_true "A318 not installed: the error box" wine_wait_window "ERROR" 10
expect_eq "its message" 1 \
  "$(wine_probe controls ERROR | grep -c 'Sorry, this aircraft is not installed on your system')"
wine_key "ERROR" enter
expect_true "the error box closes" wine_wait_gone "ERROR" 10
wine_probe close "$MENU"
expect_true "the close box ends the program" wine_wait_gone "$MENU" 20
expect_true "the program ends with it" wine_wait_exit 30

echo "screenshots: $WINE_SHOTS"
wine_finish
