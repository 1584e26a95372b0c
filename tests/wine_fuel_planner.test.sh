#!/usr/bin/env bash
# The fuel planner in real windows under Wine, on the demo folder: opened from
# the main menu for the A320, the worked example typed on the keyboard with
# Enter pressing "Validate", the switch to pounds and back with mouse clicks,
# the mandatory-fields and capacity messages read from their boxes, an
# aircraft that is not installed, a payload saved in the A320 load manager
# filling the A320 planner's zero fuel weight, and the other types giving the
# numbers of fleetcli fuel. Keys and clicks go through the X server as a
# user's would. Screenshots go to $FLEET_BINARY_DIR/wine-screenshots/. Skips
# without a Windows build (FLEET_WINDOWS_BIN).
source "$FLEET_SOURCE_DIR/tests/wine/lib.sh"

wine_require_windows_build uiprobe.exe fleetpanel.exe
wine_setup fuel-planner

MENU="FS9 Vantor Config"
SELECTOR="Aircraft Selector"
PLANNER="Fuel Planner"

demo="$WINE_WORK/demo sim"
"$FLEET_SOURCE_DIR/tools/make-demo.sh" "$demo" >/dev/null
# The corporate jet is taken away to see the refusal.
rm -rf "$demo/Aircraft/Tessary Zel A319CJ"
export WINE_CWD="$WINE_WORK/root/Modules/Vantor"
mkdir -p "$WINE_CWD"
wine_set_sim_root "$(wine_path "$demo")"

# Keys typed on the keyboard, to whichever control has the focus.
type_keys() { xdotool type --delay 60 "$1"; }
press() { xdotool key --delay 60 "$@"; }

# Clicks into box ID, selects its text with the keyboard and types TEXT over it.
retype() {
  wine_mouse_click "$PLANNER" "$1"
  wine_wait_value "$1" 5 focus "$PLANNER" >/dev/null
  press End shift+Home
  type_keys "$2"
}

expect_text() {
  local what=$1 id=$2 text=$3
  wine_wait_value "$text" 10 text "$PLANNER" "$id"
  expect_eq "$what" "$text" "$(wine_text "$PLANNER" "$id")"
}

# The planner's boxes, in reading order: id=text ...
boxes() {
  local id out=""
  for id in "$@"; do out+="$id=$(wine_text "$PLANNER" "$id") "; done
  echo "${out% }"
}

# What fleetcli prints for one flight, in the planner's box order:
# trip, fuel on board, left outer, left inner, center, right inner, right outer.
cli_boxes() {
  "$FLEETCLI" fuel "$@" | awk '
    /^  Trip Fuel/ {trip = $3} /^  FOB/ {fob = $2}
    /^  (LEFT|RIGHT) (outer|inner)|^  CENTER/ {sub(/^  (LEFT outer|LEFT inner|CENTER|RIGHT inner|RIGHT outer) +/, ""); tank[n++] = $0}
    END {printf "1014=%s 1032=%s 1023=%s 1026=%s 1028=%s 1027=%s 1025=%s", trip, fob, tank[0], tank[1], tank[2], tank[3], tank[4]}'
}

# Full inner tanks in pounds, the widest text a tank box shows ("13412
# (100.0%)"), at display scale PERCENT: the text stays centred in its box, so
# nothing of it (the closing ")") is cut off. The A321 planner is open and
# planned in kilograms.
full_tank_in_pounds() {
  local percent=$1 inner shot wx wy bx by bw bh tw tx left right
  wine_mouse_click "$PLANNER" 1030
  wine_wait_value lb 10 text "$PLANNER" 1031 >/dev/null
  inner=$(wine_text "$PLANNER" 1026)
  expect_true "A321 inner tank in pounds, five digits: $inner" grep -qE '^1[0-9]{4} \(100\.0%\)$' <<<"$inner"
  shot=$(wine_screenshot "$PLANNER" "fuel-planner-a321-pounds-$percent.png")
  read -r wx wy _ _ <<<"$(wine_probe rect "$PLANNER")"
  read -r bx by bw bh <<<"$(wine_probe rect "$PLANNER" 1026)"
  # The text's extent inside the box's border: dark pixels on the orange.
  read -r tw tx <<<"$("$IM_CONVERT" "$shot" -crop "$((bw - 4))x$((bh - 4))+$((bx - wx + 2))+$((by - wy + 2))" +repage \
    -colorspace gray -threshold 50% -negate -trim -format '%w %X' info: 2>/dev/null | tr -d '+')"
  left=${tx:-0}
  right=$((bw - 4 - ${tx:-0} - ${tw:-0}))
  expect_true "A321 inner tank text whole and centred at $percent % (margins $left and $right px)" \
    test "$right" -ge 1 -a $((left - right)) -le 2 -a $((right - left)) -le 2
}

open_planner() {
  local aircraft_button=$1
  wine_mouse_click "$MENU" 1002
  expect_true "the selector opens" wine_wait_window "$SELECTOR" 20
  wine_mouse_click "$SELECTOR" "$aircraft_button"
  wine_wait_value 1 10 checked "$SELECTOR" "$aircraft_button"
  wine_mouse_click "$SELECTOR" 2
}

wine_start fleetpanel.exe
expect_true "main menu opens" wine_wait_window "$MENU" 90

# --- An aircraft that is not installed ------------------------------------------
open_planner 1012
expect_true "ACJ not installed: the error box" wine_wait_window "ERROR" 20
expect_eq "its message" 1 "$(wine_probe controls ERROR | grep -c 'Sorry, this aircraft is not installed on your system')"
expect_eq "it names the folder searched" 1 "$(wine_probe controls ERROR | grep -c 'Tessary Zel A319CJ')"
expect_eq "no planner behind it" "" "$(wine_window_handle "$PLANNER" 2>/dev/null)"
wine_mouse_click ERROR 1
expect_true "OK closes it" wine_wait_gone "ERROR" 10
expect_true "back at the menu" wine_wait_window "$MENU" 5

# --- The worked example, typed ------------------------------------------------------
open_planner 1010
expect_true "A320 installed: the planner opens" wine_wait_window "$PLANNER" 20
expect_eq "opening boxes" \
  "1009= 1010= 1011=50 1012= 1013=200 1014= 1015=5 1016=1000 1032= 1023= 1026= 1028= 1027= 1025=" \
  "$(boxes 1009 1010 1011 1012 1013 1014 1015 1016 1032 1023 1026 1028 1027 1025)"
expect_eq "Metric selected" "1 0" "$(wine_checked "$PLANNER" 1029) $(wine_checked "$PLANNER" 1030)"
expect_eq "the distance box has the focus" "1009" "$(wine_probe focus "$PLANNER")"

# The focus starts in the distance box: type, Tab to the next entry (Tab
# selects the next box's text, so typing replaces the cost index's 50).
type_keys 500
press Tab
type_keys 35000
press Tab
type_keys 50
press Tab
type_keys 60000
wine_wait_value 60000 10 text "$PLANNER" 1012
expect_eq "typed entries" "1009=500 1010=35000 1011=50 1012=60000" "$(boxes 1009 1010 1011 1012)"
press Return  # Enter presses the default button, "Validate"
expect_text "trip fuel" 1014 4135
expect_eq "worked example: every box" \
  "1012=60000 1013=200 1014=4135 1015=5 1016=1000 1032=5541 1023=0 (0.0%) 1026=2770 (51.0%) 1028=1 (0.0%) 1027=2770 (51.0%) 1025=0 (0.0%)" \
  "$(boxes 1012 1013 1014 1015 1016 1032 1023 1026 1028 1027 1025)"
png=$(wine_screenshot "$PLANNER" fuel-planner-worked-example.png)
expect_color "fuel on board box: deep blue" "0,0,150" "$(wine_control_pixel "$PLANNER" 1032 "$png" 4 -4)" 20
expect_color "outer tank: light yellow" "255,255,128" "$(wine_control_pixel "$PLANNER" 1023 "$png" 3 -3)" 20
expect_color "inner tank: light orange" "255,200,130" "$(wine_control_pixel "$PLANNER" 1027 "$png" 3 -3)" 20
expect_color "center tank: light green" "192,255,192" "$(wine_control_pixel "$PLANNER" 1028 "$png" 3 -3)" 20
expect_color "banner picture (the menu's): blue where the dialog is grey" "48,90,140" "$(wine_pixel "$png" 95 41)" 30
# The fuel on board sits in the middle of its box's height: the white text's
# rows centre within two pixels of the box's centre.
read -r wx wy _ _ <<<"$(wine_probe rect "$PLANNER")"
read -r fx fy fw fh <<<"$(wine_probe rect "$PLANNER" 1032)"
text_box=$("$IM_CONVERT" "$png" -crop "$((fw - 4))x$((fh - 4))+$((fx - wx + 2))+$((fy - wy + 2))" +repage \
  -fuzz 35% -fill black +opaque white -trim -format '%h %Y' info: 2>/dev/null)
read -r text_h text_top <<<"$text_box"
text_centre=$((2 + ${text_top#+} + text_h / 2))
expect_true "fuel on board text centred in its box (text rows centre $text_centre, box $((fh / 2)))" \
  test $((text_centre - fh / 2)) -le 2 -a $((fh / 2 - text_centre)) -le 2
# "Route Reserve" shows on one line: its second word is there, left of the
# route reserve box (a label that wraps shows only "Route").
read -r rx ry _ _ <<<"$(wine_probe rect "$PLANNER" 1015)"
dark=$("$IM_CONVERT" "$png" -crop "40x12+$((rx - wx - 42))+$((ry - wy + 2))" +repage -colorspace gray \
  -threshold 50% -negate -format '%[fx:mean]' info: 2>/dev/null)
expect_true "\"Reserve\" shows beside its box (dark share $dark)" awk -v d="${dark:-0}" 'BEGIN { exit !(d > 0.05) }'

# --- Pounds and back, with the mouse ---------------------------------------------------
wine_mouse_click "$PLANNER" 1030
expect_text "zero fuel weight in pounds" 1012 132275
expect_eq "Imperial selected" "0 1" "$(wine_checked "$PLANNER" 1029) $(wine_checked "$PLANNER" 1030)"
expect_eq "pounds: every box" \
  "1012=132275 1013=440 1014=9115 1016=2204 1032=12215 1023=0 (0.0%) 1026=6106 (51.0%) 1028=2 (0.0%) 1027=6106 (51.0%) 1025=0 (0.0%)" \
  "$(boxes 1012 1013 1014 1016 1032 1023 1026 1028 1027 1025)"
expect_eq "pound labels" "1031=lb 1033=100lb/h 1034=lb 1035=lb 1036=lb 1037=lb" \
  "$(boxes 1031 1033 1034 1035 1036 1037)"
wine_screenshot "$PLANNER" fuel-planner-pounds.png >/dev/null
wine_mouse_click "$PLANNER" 1029
expect_text "zero fuel weight back in kilograms" 1012 59999
expect_eq "back to kilograms: every box" \
  "1012=59999 1013=199 1014=4134 1016=999 1032=5540 1023=0 (0.0%) 1026=2770 (51.0%) 1028=1 (0.0%) 1027=2770 (51.0%) 1025=0 (0.0%)" \
  "$(boxes 1012 1013 1014 1016 1032 1023 1026 1028 1027 1025)"

# --- The two messages ----------------------------------------------------------------------
retype 1011 0
press Return
expect_true "cost index 0: the error box" wine_wait_window "ERROR" 10
expect_eq "its message" "All the mandatory fields must be filled." "$(wine_message_text ERROR)"
expect_eq "the earlier plan stays" "1014=4134 1032=5540" "$(boxes 1014 1032)"
wine_mouse_click ERROR 1
wine_wait_gone "ERROR" 10

# Taxi and final fuel read 199 and 999 kg since the round trip through pounds.
retype 1011 50
retype 1009 2500
retype 1010 37000
wine_wait_value 37000 10 text "$PLANNER" 1010
press Return
expect_true "2500 NM at 37000 ft: the error box" wine_wait_window "ERROR" 20
expect_eq "its message" "This aircraft can not take enough fuel for this trip !!" "$(wine_message_text ERROR)"
expect_eq "the boxes are filled before it" \
  "1014=19249 1032=21409 1023=691 (100.0%) 1026=5435 (100.0%) 1028=6476 (100.0%) 1027=5435 (100.0%) 1025=691 (100.0%)" \
  "$(boxes 1014 1032 1023 1026 1028 1027 1025)"
wine_screenshot "ERROR" fuel-planner-capacity-message.png >/dev/null
wine_mouse_click ERROR 1
expect_true "OK closes it" wine_wait_gone "ERROR" 10
expect_eq "the planner stays open" "1028=6476 (100.0%)" "$(boxes 1028)"

wine_mouse_click "$PLANNER" 2
expect_true "Close ends the planner" wine_wait_gone "$PLANNER" 10
expect_true "back at the menu" wine_wait_window "$MENU" 5

# --- A payload saved in the A320 load manager ------------------------------------------
LOADMGR="A320 Load Manager"
wine_mouse_click "$MENU" 1001
expect_true "the selector opens" wine_wait_window "$SELECTOR" 20
wine_mouse_click "$SELECTOR" 1010
wine_wait_value 1 10 checked "$SELECTOR" 1010
wine_mouse_click "$SELECTOR" 2
expect_true "the A320 load manager opens" wine_wait_window "$LOADMGR" 20
wine_mouse_click "$LOADMGR" 1010  # the economy trackbar
wine_wait_value 1010 5 focus "$LOADMGR" >/dev/null
press End
# 42230 kg empty, 12 business and 138 economy passengers of 75 kg, holds at
# 44 % of 3402 kg and 42 % of 4536 kg.
expect_true "a full economy cabin: zero fuel weight 56881 kg" wine_wait_value 56881 10 text "$LOADMGR" 1030
press Return  # OK
expect_true "the load manager closes" wine_wait_gone "$LOADMGR" 10
expect_true "the saved notice" wine_wait_window "WARNING" 10
wine_mouse_click WARNING 1
expect_true "the notice closes" wine_wait_gone "WARNING" 10

open_planner 1010
expect_true "the A320 planner opens" wine_wait_window "$PLANNER" 20
expect_text "its zero fuel weight: the payload saved" 1012 56881
wine_wait_value 1009 10 focus "$PLANNER" >/dev/null
type_keys 500
press Tab
type_keys 35000
press Return
expected=$(cli_boxes --aircraft A320 --distance 500 --altitude 35000 --zfw 56881)
wine_wait_value "$(sed 's/^1014=\([0-9]*\).*/\1/' <<<"$expected")" 10 text "$PLANNER" 1014
expect_eq "planned with it, as fleetcli fuel plans 56881 kg" "$expected" "$(boxes 1014 1032 1023 1026 1028 1027 1025)"
wine_screenshot "$PLANNER" fuel-planner-after-load-manager.png >/dev/null
wine_mouse_click "$PLANNER" 2
expect_true "Close ends the planner" wine_wait_gone "$PLANNER" 10

# --- The other types: the numbers of fleetcli fuel ----------------------------------

while read -r name button distance altitude zfw; do
  open_planner "$button"
  expect_true "$name: the planner opens" wine_wait_window "$PLANNER" 20
  wine_wait_value 1009 10 focus "$PLANNER" >/dev/null
  type_keys "$distance"
  press Tab
  type_keys "$altitude"
  press Tab Tab
  type_keys "$zfw"
  wine_wait_value "$zfw" 10 text "$PLANNER" 1012
  press Return
  expected=$(cli_boxes --aircraft "$name" --distance "$distance" --altitude "$altitude" --zfw "$zfw")
  expect_true "$name: fleetcli planned the flight" grep -q '^1014=[0-9]' <<<"$expected"
  wine_wait_value "$(sed 's/^1014=\([0-9]*\).*/\1/' <<<"$expected")" 10 text "$PLANNER" 1014
  expect_eq "$name, $distance NM at $altitude ft, $zfw kg: as fleetcli fuel" "$expected" \
    "$(boxes 1014 1032 1023 1026 1028 1027 1025)"
  if [ "$name" = A321 ]; then
    wine_screenshot "$PLANNER" fuel-planner-a321.png >/dev/null
    full_tank_in_pounds 100
  fi
  wine_mouse_click "$PLANNER" 2
  expect_true "$name: Close ends the planner" wine_wait_gone "$PLANNER" 10
done <<'FLIGHTS'
A318 1008 800 33000 52000
A319 1009 1200 37000 56000
A321 1011 1500 35000 70000
FLIGHTS

wine_click "$MENU" 2
expect_true "Exit closes the main menu" wine_wait_gone "$MENU" 20
expect_true "the program ends with it" wine_wait_exit 30

# --- A full tank in pounds at 150 % (144 dots per inch) ----------------------------
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wine_stop
wine_start fleetpanel.exe
expect_true "150 %: the main menu opens" wine_wait_window "$MENU" 90
open_planner 1011
expect_true "150 %: the A321 planner opens" wine_wait_window "$PLANNER" 20
wine_wait_value 1009 10 focus "$PLANNER" >/dev/null
type_keys 1500
press Tab
type_keys 35000
press Tab Tab
type_keys 70000
wine_wait_value 70000 10 text "$PLANNER" 1012
press Return
inner_tank_planned() { wine_text "$PLANNER" 1026 2>/dev/null | grep -q '%'; }
expect_true "150 %: planned" wait_until 10 inner_tank_planned
full_tank_in_pounds 150
wine_mouse_click "$PLANNER" 2
expect_true "150 %: Close ends the planner" wine_wait_gone "$PLANNER" 10
wine_click "$MENU" 2
expect_true "150 %: Exit closes the main menu" wine_wait_gone "$MENU" 20

echo "screenshots: $WINE_SHOTS"
wine_finish
