#!/usr/bin/env bash
# The balance chart in real windows under Wine, on the demo folder, at 100 %
# and at 150 % display scaling: the fuel planner validates a flight, its
# weights column shows the take-off centre of gravity that fleetcli
# loadsheet prints, "Balance..." opens the chart, Copy puts a 900 x 600
# picture of it on the clipboard (the flight's path and points in their
# colour), Escape closes it. At 150 % the window and its chart are drawn
# half as large again. Screenshots go to
# $FLEET_BINARY_DIR/wine-screenshots/balance-*.png. Skips without a Windows
# build (FLEET_WINDOWS_BIN).
source "$FLEET_SOURCE_DIR/tests/wine/lib.sh"

wine_require_windows_build uiprobe.exe fleetpanel.exe
wine_setup balance

MENU="FS9 Vantor Config"
SELECTOR="Aircraft Selector"
PLANNER="Fuel Planner"
CHART="Balance"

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

# The take-off CG fleetcli prints for the flight the planner validates.
expected_cg=$("$FLEETCLI" loadsheet --root "$demo" --aircraft A320 --distance 500 --altitude 35000 --zfw 60000 --json |
  sed -n 's/^ *"takeOffCgPercentMac": \([0-9.]*\),\{0,1\}$/\1/p')

# One round at the prefix's display scaling: planner, chart, copy. Prints the
# chart window's width.
round() {
  local percent=$1
  wine_start fleetpanel.exe
  expect_true "main menu opens ($percent %)" wine_wait_window "$MENU" 90
  choose 1002 1010
  expect_true "the planner opens ($percent %)" wine_wait_window "$PLANNER" 20
  expect_eq "no chart before a plan ($percent %)" "0" "$(wine_enabled "$PLANNER" 1053)"
  xdotool type --delay 60 500
  xdotool key --delay 60 Tab
  xdotool type --delay 60 35000
  wine_wait_value 35000 10 text "$PLANNER" 1010
  wine_mouse_click "$PLANNER" 1012
  xdotool type --delay 60 60000
  wine_wait_value 60000 10 text "$PLANNER" 1012
  xdotool key Return
  wine_probe wait-text "$PLANNER" 1052 "$expected_cg % MAC, no limits" 10000 >/dev/null 2>&1
  expect_eq "the take-off CG is fleetcli's ($percent %)" "$expected_cg % MAC, no limits" "$(wine_text "$PLANNER" 1052)"
  wine_screenshot "$PLANNER" "balance-planner-$percent.png" >/dev/null
  expect_eq "Balance... is enabled after Validate ($percent %)" "1" "$(wine_enabled "$PLANNER" 1053)"
  wine_mouse_click "$PLANNER" 1053
  expect_true "Balance... opens the chart ($percent %)" wine_wait_window "$CHART" 20
  wine_screenshot "$CHART" "balance-chart-$percent.png" >/dev/null
  wine_mouse_click "$CHART" 1102
  local bmp="$WINE_WORK/chart-$percent.bmp"
  rm -f "$bmp"
  wine_probe clipboard-bitmap "$(wine_path "$bmp")" >/dev/null 2>&1
  expect_eq "Copy: a 900 x 600 picture on the clipboard ($percent %)" "900x600" \
    "$(identify -format '%wx%h' "$bmp" 2>/dev/null)"
  # The flight's path and points: rgb(0,70,180).
  local path_pixels
  path_pixels=$(convert "$bmp" -fill black +opaque 'rgb(0,70,180)' -fill white -opaque 'rgb(0,70,180)' \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null)
  expect_true "the picture holds the flight's path ($percent %: ${path_pixels:-none} pixels)" \
    test "${path_pixels:-0}" -gt 50
  CHART_WIDTH=$(wine_probe rect "$CHART" | awk '{print $3}')
  wine_key "$CHART" escape
  expect_true "Escape closes the chart ($percent %)" wine_wait_gone "$CHART" 10
  wine_key "$PLANNER" escape
  wine_wait_gone "$PLANNER" 10
  wine_stop
}

round 100
width100=$CHART_WIDTH
# 150 %: 144 dots per inch for the next start of the programs.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wine_stop
round 150
width150=$CHART_WIDTH
expect_true "at 150 % the chart window is half as large again ($width100 -> $width150 px)" \
  test "$((width150 * 100))" -ge "$((width100 * 135))"

wine_finish
