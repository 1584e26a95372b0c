#!/usr/bin/env bash
# The load manager in real windows under Wine, on the demo simulator folder:
# the menu's Load Manager button, the selector, the A320 window moved with real
# keys and mouse clicks, OK with Enter and the saved notice; then the A320
# files differ from before in exactly their four station lines, and a second
# opening shows the saved loads. Every type's window is opened, measured and
# photographed (wine-screenshots/loadmanager-*.png). Skips without a Windows
# build (FLEET_WINDOWS_BIN).
source "$FLEET_SOURCE_DIR/tests/wine/lib.sh"

wine_require_windows_build uiprobe.exe fleetpanel.exe
wine_setup loadmanager

MENU="FS9 Vantor Config"
SELECTOR="Aircraft Selector"
A320="A320 Load Manager"

demo="$WINE_WORK/demo sim"
"$FLEET_SOURCE_DIR/tools/make-demo.sh" "$demo" >/dev/null
a320_main="$demo/Aircraft/Tessary Zel A320/Aircraft.cfg"
a320_iae="$demo/Aircraft/Tessary Zel A320IAE/Aircraft.cfg"
cp "$a320_main" "$WINE_WORK/a320-before.cfg"
cp "$a320_iae" "$WINE_WORK/a320iae-before.cfg"
wine_set_sim_root "$(wine_path "$demo")"

# Opens the load manager of the selector button ID and waits for CAPTION.
open_load_manager() {
  local id=$1 caption=$2
  wine_click "$MENU" 1001
  wine_wait_window "$SELECTOR" 20 || return 1
  wine_click "$SELECTOR" "$id"
  wine_wait_value 1 10 checked "$SELECTOR" "$id" || return 1
  wine_click "$SELECTOR" 2
  wine_wait_window "$caption" 20
}

# The keys of the lines that differ between two files: those of the first
# file's lines, then those of the second's.
changed_keys() {
  local diff
  diff=$(diff <(tr -d '\r' <"$1") <(tr -d '\r' <"$2"))
  echo "$(sed -n 's/^< \([^= ]*\) *=.*/\1/p' <<<"$diff" | tr '\n' ' ')| $(sed -n 's/^> \([^= ]*\) *=.*/\1/p' <<<"$diff" | tr '\n' ' ')"
}

wine_start fleetpanel.exe
expect_true "main menu opens" wine_wait_window "$MENU" 90

# --- A320: real input ----------------------------------------------------------
wine_mouse_click "$MENU" 1001
expect_true "the Load Manager button opens the selector" wine_wait_window "$SELECTOR" 20
wine_mouse_click "$SELECTOR" 1010
expect_true "A320 chosen" wine_wait_value 1 10 checked "$SELECTOR" 1010
wine_click "$SELECTOR" 2
expect_true "the A320 load manager opens" wine_wait_window "$A320" 20

# The demo file: 1984 lb business (12), 19183 lb economy (116), 3300 lb
# forward (44 %), 4200 lb aft (42 %), empty weight 93100 lb (42230 kg).
expect_eq "opens with the file's business count" "12" "$(wine_shows "$A320" 1012 12)"
expect_eq "economy count" "116" "$(wine_shows "$A320" 1015 116)"
expect_eq "forward hold percent" "44" "$(wine_text "$A320" 1016)"
expect_eq "aft hold percent" "42" "$(wine_text "$A320" 1017)"
expect_eq "aircraft weight in kg" "42230" "$(wine_text "$A320" 1035)"
expect_eq "opens in kilograms" "1 0" "$(wine_checked "$A320" 1031) $(wine_checked "$A320" 1032)"
expect_eq "economy trackbar range" "116 0 138" "$(wine_probe trackbar "$A320" 1010)"

# A click on a trackbar focuses it; the keys then move it.
wine_mouse_click "$A320" 1010
expect_true "economy trackbar focused by the click" wine_wait_value 1010 5 focus "$A320"
wine_key "$A320" end
expect_eq "End: a full economy cabin" "138" "$(wine_shows "$A320" 1015 138)"
expect_eq "economy weight 10350 kg" "10350" "$(wine_shows "$A320" 1020 10350)"
expect_eq "rear cabin gauge full" "138 0 138" "$(wine_probe progress "$A320" 1026 | cut -d' ' -f1-3)"

wine_mouse_click "$A320" 1018
wine_wait_value 1018 5 focus "$A320"
wine_key "$A320" home
expect_eq "Home: no business passenger" "0" "$(wine_shows "$A320" 1012 0)"
for _ in 1 2 3; do wine_key "$A320" right; done
expect_eq "three arrow steps: 3 business passengers" "3" "$(wine_shows "$A320" 1012 3)"
expect_eq "their weight" "225" "$(wine_shows "$A320" 1019 225)"
expect_eq "forward cabin gauge" "3" "$(wine_probe progress "$A320" 1025 | cut -d' ' -f1)"

wine_mouse_click "$A320" 1013
wine_wait_value 1013 5 focus "$A320"
wine_key "$A320" end
wine_key "$A320" left
expect_eq "forward hold at 99 %" "99" "$(wine_shows "$A320" 1016 99)"
expect_eq "99 % of 3402 kg" "3367" "$(wine_shows "$A320" 1021 3367)"

wine_mouse_click "$A320" 1014
wine_wait_value 1014 5 focus "$A320"
wine_key "$A320" home
expect_eq "aft hold empty" "0" "$(wine_shows "$A320" 1017 0)"
expect_eq "cargo weight" "3367" "$(wine_shows "$A320" 1029 3367)"
expect_eq "ZFW: 42230 + 10575 + 3367" "56172" "$(wine_shows "$A320" 1030 56172)"
png=$(wine_screenshot "$A320" loadmanager-a320.png)
expect_color "rear cabin gauge bar light orange" "255,200,130" "$(wine_control_pixel "$A320" 1026 "$png" 8 6)" 30
expect_color "forward hold gauge bar light green" "128,255,128" "$(wine_control_pixel "$A320" 1033 "$png" 8 6)" 30
expect_color "economy count box light yellow" "255,255,128" "$(wine_control_pixel "$A320" 1015 "$png" 3 3)" 30
expect_color "ZFW box dark blue" "0,0,150" "$(wine_control_pixel "$A320" 1030 "$png" 10 12)" 30

wine_mouse_click "$A320" 1032
expect_eq "Imperial: economy weight in pounds" "22817" "$(wine_shows "$A320" 1020 22817)"
expect_eq "counts do not change" "138" "$(wine_text "$A320" 1015)"
wine_screenshot "$A320" loadmanager-a320-pounds.png >/dev/null
wine_mouse_click "$A320" 1031
expect_eq "Metric again: kilograms restored" "10350" "$(wine_shows "$A320" 1020 10350)"
expect_eq "ZFW restored" "56172" "$(wine_shows "$A320" 1030 56172)"

wine_key "$A320" enter
expect_true "Enter closes the window as OK" wine_wait_gone "$A320" 10
expect_true "the saved notice appears" wine_wait_window "WARNING" 10
expect_eq "it says the payload was saved" 1 \
  "$(wine_probe controls WARNING | grep -c 'The new payload has been saved in the aircraft file (aircraft.cfg).')"
wine_screenshot "WARNING" loadmanager-saved-notice.png >/dev/null
wine_key "WARNING" enter
expect_true "the notice closes" wine_wait_gone "WARNING" 10

expect_eq "A320 main file: exactly the four station lines changed" \
  "station_load.2 station_load.3 station_load.4 station_load.5 | station_load.2 station_load.3 station_load.4 station_load.5 " \
  "$(changed_keys "$WINE_WORK/a320-before.cfg" "$a320_main")"
expect_eq "A320 IAE file: exactly the four station lines changed" \
  "station_load.2 station_load.3 station_load.4 station_load.5 | station_load.2 station_load.3 station_load.4 station_load.5 " \
  "$(changed_keys "$WINE_WORK/a320iae-before.cfg" "$a320_iae")"
expect_eq "the same number of lines as before" "$(wc -l <"$WINE_WORK/a320-before.cfg")" "$(wc -l <"$a320_main")"
# Each changed line keeps its positions and the comment after them: only the
# weight changes.
expect_eq "economy station: 10350 kg in pounds" '"22817, 0.0, 0.0, 0.0     // Economy Class"' \
  "$(tr -d '\r' <"$a320_main" | sed -n 's/^station_load.5=//p')"
expect_eq "forward hold station: 3367 kg in pounds" '"7422, 16.0, 0.0, 0.0    // Forward Cargo"' \
  "$(tr -d '\r' <"$a320_iae" | sed -n 's/^station_load.2=//p')"

# A second opening reads the saved loads back.
expect_true "the A320 load manager opens again" open_load_manager 1010 "$A320"
expect_eq "saved loads shown: 3 / 138 / 99 % / 0 %" "3 138 99 0" \
  "$(wine_shows "$A320" 1012 3) $(wine_text "$A320" 1015) $(wine_text "$A320" 1016) $(wine_text "$A320" 1017)"
wine_key "$A320" escape
expect_true "Escape closes it" wine_wait_gone "$A320" 10
expect_true "no notice after Escape" wine_stays_away WARNING 2

# OK at once changes no byte of either file.
cp "$a320_main" "$WINE_WORK/a320-saved.cfg"
cp "$a320_iae" "$WINE_WORK/a320iae-saved.cfg"
expect_true "the A320 load manager opens a third time" open_load_manager 1010 "$A320"
wine_key "$A320" enter
expect_true "OK at once: the saved notice" wine_wait_window "WARNING" 10
wine_key "WARNING" enter
expect_true "the notice closes" wine_wait_gone "WARNING" 10
expect_true "OK at once leaves the main file byte for byte" cmp -s "$WINE_WORK/a320-saved.cfg" "$a320_main"
expect_true "and the IAE file" cmp -s "$WINE_WORK/a320iae-saved.cfg" "$a320_iae"

# --- Every type's window ------------------------------------------------------------
# Selector button, type, screenshot, and the template's size in dialog units.
for row in "1008 A318 a318 411 422" "1009 A319 a319 410 435" "1010 A320 a320-again 410 436" "1011 A321 a321 410 437" \
  "1012 ACJ acj 410 437"; do
  read -r id name shot cx cy <<<"$row"
  caption="$name Load Manager"
  expect_true "$caption opens" open_load_manager "$id" "$caption"
  expect_dialog_size "$caption size in pixels" "$caption" "$cx" "$cy" "$WINE_BASE_X" "$WINE_BASE_Y"
  expect_true "$caption shows its weights" test -n "$(wine_text "$caption" 1030)"
  if [ "$name" = ACJ ]; then
    expect_eq "ACJ rows: crew and guests" "2" "$(wine_probe controls "$caption" | grep -c -E $'\t(Crew|Guests)$')"
  fi
  png=$(wine_screenshot "$caption" "loadmanager-$shot.png")
  # Both views fill their frames (the gauges lie over them, so only the
  # share they cover is compared).
  lower=$(printf '%s' "$name" | tr 'A-Z' 'a-z')
  for view in "1024 top" "1027 side"; do
    read -r view_id view_name <<<"$view"
    read -r _ covered <<<"$(wine_picture_difference "$caption" "$view_id" "$png" \
      "$FLEET_SOURCE_DIR/fleetpanel/res/loadmanager-$lower-$view_name.bmp")"
    expect_true "$caption: the $view_name view fills its frame (covers ${covered:-0}%)" test "${covered:-0}" -ge 90
  done
  expect_color "$caption: cabin gauge bar light orange" "255,200,130" "$(wine_control_pixel "$caption" 1026 "$png" 6 6)" 30
  expect_color "$caption: forward hold gauge bar light green" "128,255,128" \
    "$(wine_control_pixel "$caption" 1033 "$png" 6 6)" 30
  wine_click "$caption" 2
  expect_true "$caption closes with Cancel" wine_wait_gone "$caption" 10
done

wine_click "$MENU" 2
expect_true "Exit ends the program" wine_wait_exit 30

echo "screenshots: $WINE_SHOTS"
wine_finish
