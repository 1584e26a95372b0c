#!/usr/bin/env bash
# Every window on a small screen (1280 x 720) at 100 %, 150 % and 200 %
# display scaling (96, 144 and 192 dots per inch), under Wine: each window of
# the configurator and the installer lies within the work area, and Tab
# brings every control it reaches into view. The load manager, the tallest,
# scrolls: the real mouse pages its scroll bar down to Cancel and clicks it.
# Screenshots: wine-screenshots/screenfit-*.png. Skips without a Windows build
# (FLEET_WINDOWS_BIN).
source "$FLEET_SOURCE_DIR/tests/wine/lib.sh"

wine_require_windows_build uiprobe.exe fleetpanel.exe gaugepatcher.exe
export WINE_SCREEN=1280x720
wine_setup screen-fit

MENU="FS9 Vantor Config"
SELECTOR="Aircraft Selector"
PLANNER="Fuel Planner"
INSTALLER="Vantor Upgrade v2 Installer"

demo="$WINE_WORK/demo sim"
"$FLEET_SOURCE_DIR/tools/make-demo.sh" "$demo" >/dev/null
wine_set_sim_root "$(wine_path "$demo")"

# The window CAPTION lies whole within its monitor's work area.
within_work_area() {
  local x y w h wx wy ww wh
  read -r x y w h <<<"$(wine_probe rect "$1")"
  read -r wx wy ww wh <<<"$(wine_probe workarea "$1")"
  [ -n "$x" ] && [ -n "$wx" ] && [ "$x" -ge "$wx" ] && [ "$y" -ge "$wy" ] &&
    [ "$((x + w))" -le "$((wx + ww))" ] && [ "$((y + h))" -le "$((wy + wh))" ]
}

# The window CAPTION fits, Tab shows each control it reaches (as much of it
# as the window can hold), and a screenshot is taken (NAME, at the round's
# DPI).
check_window() {
  local caption=$1 name=$2
  expect_true "$caption lies within the work area at $DPI dpi ($(wine_probe rect "$caption"))" \
    within_work_area "$caption"
  local walk status hidden
  walk=$(wine_probe tab-walk "$caption")
  status=$?
  expect_true "$caption: Tab moves the focus round its controls at $DPI dpi" test "$status" = 0 -a -n "$walk"
  hidden=$(awk '$2 != 1 {print $1}' <<<"$walk" | tr '\n' ' ')
  expect_eq "$caption: every control Tab reaches shows whole at $DPI dpi (hidden: ${hidden:-none})" "" "$hidden"
  wine_screenshot "$caption" "screenfit-$name-$DPI.png" >/dev/null
}

choose() {
  local button=$1 aircraft=$2
  wine_click "$MENU" "$button"
  wine_wait_window "$SELECTOR" 20 || return 1
  wine_click "$SELECTOR" "$aircraft"
  wine_wait_value 1 10 checked "$SELECTOR" "$aircraft" || return 1
  wine_click "$SELECTOR" 2
}

# Control ID of CAPTION is no longer at the screen rect BEFORE.
moved() { [ "$(wine_probe rect "$1" "$2")" != "$3" ]; }

# Pages the scroll bar of CAPTION down with real mouse clicks in its trough
# (just above the down arrow, below the thumb) until control ID shows whole;
# each click moves the control.
page_down_to() {
  local caption=$1 id=$2 tries x y w h before
  for tries in 1 2 3 4 5 6 7 8; do
    [ "$(wine_probe inview "$caption" "$id")" = 1 ] && return 0
    read -r x y w h <<<"$(wine_probe vbar "$caption")"
    [ -n "$h" ] || return 1
    before=$(wine_probe rect "$caption" "$id")
    xdotool mousemove "$((x + w / 2))" "$((y + h - w - 3))" click 1
    wait_until 5 moved "$caption" "$id" "$before" || return 1
  done
  [ "$(wine_probe inview "$caption" "$id")" = 1 ]
}

# One round at the prefix's display scaling DPI.
round() {
  DPI=$1
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$DPI" /f >/dev/null 2>&1
  wine_stop
  wine_start fleetpanel.exe
  expect_true "main menu opens at $DPI dpi" wine_wait_window "$MENU" 90
  check_window "$MENU" menu

  wine_click "$MENU" 1001
  expect_true "the selector opens at $DPI dpi" wine_wait_window "$SELECTOR" 20
  check_window "$SELECTOR" selector
  wine_click "$SELECTOR" 2
  wine_wait_gone "$SELECTOR" 10

  # Every type's load manager; the A321's is the tallest template.
  local row id name caption
  for row in "1008 A318" "1009 A319" "1010 A320" "1011 A321" "1012 ACJ"; do
    read -r id name <<<"$row"
    caption="$name Load Manager"
    choose 1001 "$id"
    expect_true "$caption opens at $DPI dpi" wine_wait_window "$caption" 20
    check_window "$caption" "loadmanager-$(tr 'A-Z' 'a-z' <<<"$name")"
    if [ "$name" = A321 ]; then
      # The Tab walk ended on the first control, scrolled to the top.
      expect_true "A321: the real mouse pages down to Cancel at $DPI dpi" page_down_to "$caption" 2
      wine_screenshot "$caption" "screenfit-loadmanager-a321-bottom-$DPI.png" >/dev/null
      wine_mouse_click "$caption" 2
      expect_true "A321: a real click on Cancel closes it at $DPI dpi" wine_wait_gone "$caption" 10
    else
      wine_click "$caption" 2
      wine_wait_gone "$caption" 10
    fi
  done

  choose 1002 1010
  expect_true "the planner opens at $DPI dpi" wine_wait_window "$PLANNER" 20
  wine_probe type "$PLANNER" 1009 500 >/dev/null
  wine_probe type "$PLANNER" 1010 35000 >/dev/null
  wine_probe type "$PLANNER" 1012 60000 >/dev/null
  wine_click "$PLANNER" 1024
  expect_true "Validate plans the flight at $DPI dpi" wine_wait_value 1 20 enabled "$PLANNER" 1050
  check_window "$PLANNER" planner
  wine_click "$PLANNER" 1050
  expect_true "the loadsheet opens at $DPI dpi" wine_wait_window "Loadsheet" 20
  check_window "Loadsheet" loadsheet
  wine_key "Loadsheet" escape
  wine_wait_gone "Loadsheet" 10
  wine_click "$PLANNER" 1053
  expect_true "the balance chart opens at $DPI dpi" wine_wait_window "Balance" 20
  check_window "Balance" balance
  wine_key "Balance" escape
  wine_wait_gone "Balance" 10
  wine_key "$PLANNER" escape
  wine_wait_gone "$PLANNER" 10

  wine_click "$MENU" 1000
  expect_true "the configuration opens at $DPI dpi" wine_wait_window "Configuration" 20
  check_window "Configuration" configuration
  wine_click "Configuration" 2
  wine_wait_gone "Configuration" 10

  wine_click "$MENU" 1003
  expect_true "the key list opens at $DPI dpi" wine_wait_window "Key Assignments" 20
  check_window "Key Assignments" key-list
  wine_probe select "Key Assignments" 1001 3 >/dev/null
  wine_click "Key Assignments" 1008
  expect_true "the key capture opens at $DPI dpi" wine_wait_window "Key Assignment" 20
  check_window "Key Assignment" key-capture
  wine_stop

  wine_start gaugepatcher.exe "$(wine_path "$demo")"
  expect_true "the installer opens at $DPI dpi" wine_wait_window "$INSTALLER" 90
  check_window "$INSTALLER" installer
  wine_stop
}

wine_start fleetpanel.exe
expect_true "main menu opens" wine_wait_window "$MENU" 90
expect_eq "the small screen's work area" "0 0 1280 720" "$(wine_probe workarea "$MENU")"

for dpi in 96 144 192; do round "$dpi"; done

echo "screenshots: $WINE_SHOTS"
wine_finish
