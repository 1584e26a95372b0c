#!/usr/bin/env bash
# What a Windows user meets first, in real windows under Wine: the installer
# started by a double click (no command line) in a folder without gauges, the
# configurator's notice of a per-user (VirtualStore) copy of Prefs.cfg and
# fleetcli's note about it, "About..." in the main menu's system menu, and a
# load manager save refused by a protected folder. Screenshots go to
# $FLEET_BINARY_DIR/wine-screenshots/. Skips without a Windows build or Wine.
source "$FLEET_SOURCE_DIR/tests/wine/lib.sh"

wine_require_windows_build uiprobe.exe fleetpanel.exe gaugepatcher.exe fleetcli.exe
wine_setup start-and-rights

MENU="FS9 Vantor Config"
SELECTOR="Aircraft Selector"
INSTALLER="Vantor Upgrade v2 Installer"
version=$(sed -n 's/^project([A-Za-z_]* VERSION \([0-9][0-9.]*\) .*/\1/p' "$FLEET_SOURCE_DIR/CMakeLists.txt")

# --- The installer started without arguments ---------------------------------
# A simulator folder without any gauge, the installer copied to where pilots
# put it (<FS2004>\Tessary\Vantor), started from elsewhere with no argument.
empty="$WINE_WORK/empty sim"
mkdir -p "$empty/Tessary/Vantor" "$empty/Aircraft" "$empty/Gauges" "$empty/VantorUpgrade"
cp "$(wine_exe gaugepatcher.exe)" "$empty/Tessary/Vantor/"
wine_set_sim_root
(cd "$WINE_WORK" && exec wine "$empty/Tessary/Vantor/gaugepatcher.exe") >>"$WINE_WORK/programs.log" 2>&1 &
WINE_PIDS+=($!)
WINE_LAST_PID=$!
expect_true "the installer opens (its manifest asks for administrator rights)" wine_wait_window "$INSTALLER" 90
items() { wine_probe items "$INSTALLER" 1000 | tail -n +2; }
intro="This application will upgrade your Vantor aircrafts from Upgrade Version 1 to Version 2."
# The window may show before its opening lines are all in the list.
has_intro() { items | grep -qxF "$intro"; }
wait_until 20 has_intro
# The lines before the introduction name the folder: a long one goes on over
# the next lines (indented by two blanks), broken after a separator or at a
# blank, so that each line reads without scrolling sideways.
first_lines=$(items | awk -v intro="$intro" '$0 == intro { exit } { print }')
joined=$(awk 'NR == 1 { text = $0; next }
              { sub(/^  /, ""); text = text (text ~ /\\$/ ? "" : " ") $0 }
              END { print text }' <<<"$first_lines")
expect_eq "the first lines name the folder found two levels above the installer" \
  "Simulator folder to upgrade: $(wine_path "$empty") (two levels above the installer's folder)" "$joined"
expect_eq "none is longer than the list shows (84 characters)" "" "$(awk 'length($0) > 84' <<<"$first_lines")"
expect_eq "none holds \"..\"" 0 "$(grep -c -F '..' <<<"$first_lines")"
wine_mouse_click "$INSTALLER" 1001
expect_true "the run ends (End)" wine_wait_value End 120 text "$INSTALLER" 1001
last=$(items | tail -5 | head -2)
expect_eq "it says nothing was upgraded, and where it looked" \
  "Nothing was upgraded: no gauge of the Vantor aircraft was found in the folder|$(wine_path "$empty")|" \
  "$(tr '\n' '|' <<<"$last")"
expect_eq "no success is announced" 0 "$(items | grep -c 'successfully completed')"
expect_eq "the log says the same" 1 \
  "$(grep -c '^Nothing was upgraded: no gauge of the Vantor aircraft' "$empty/VantorUpgrade/Install_v2_Vol1.log")"
wine_screenshot "$INSTALLER" installer-nothing-found.png >/dev/null
wine_mouse_click "$INSTALLER" 1001
expect_true "End closes it" wine_wait_gone "$INSTALLER" 20
expect_true "the installer ends" wine_wait_exit 30

# --- The configurator below "Program Files", with a VirtualStore copy --------
sim_win='C:\Program Files\FS9'
sim="$WINEPREFIX/drive_c/Program Files/FS9"
"$FLEET_SOURCE_DIR/tools/make-demo.sh" "$sim" >/dev/null
local_win=$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
local_unix=$(winepath -u "$local_win" 2>/dev/null | tr -d '\r')
expect_true "the prefix has a local application data folder" test -n "$local_unix"
copy="$local_unix/VirtualStore/Program Files/FS9/Tessary/Vantor/Prefs.cfg"
mkdir -p "$(dirname "$copy")"
printf '[Common]\r\nUnitSystem=1\r\n' >"$copy"
wine_set_sim_root "$sim_win"

cli=$(wine_exe fleetcli.exe)
shown=$(cd "$WINE_WORK" && timeout 60 wine "$cli" prefs show --root "$sim_win" 2>/dev/null | tr -d '\r')
expect_eq "fleetcli prefs show notes the copy, naming both paths" \
  "note: Windows keeps a per-user copy of $sim_win\\Tessary\\Vantor\\Prefs.cfg: $local_win\\VirtualStore\\Program Files\\FS9\\Tessary\\Vantor\\Prefs.cfg" \
  "$(grep '^note:' <<<"$shown")"
# The same for an aircraft.cfg (A321 IAE: the second file of its type).
iae_copy="$local_unix/VirtualStore/Program Files/FS9/Aircraft/Tessary Zel A321IAE/Aircraft.cfg"
mkdir -p "$(dirname "$iae_copy")"
cp "$sim/Aircraft/Tessary Zel A321IAE/Aircraft.cfg" "$iae_copy"
shown=$(cd "$WINE_WORK" && timeout 60 wine "$cli" payload show --root "$sim_win" --aircraft A321 2>/dev/null | tr -d '\r')
expect_eq "fleetcli payload show notes the copy of the IAE file" \
  "note: Windows keeps a per-user copy of $sim_win\\Aircraft\\Tessary Zel A321IAE\\Aircraft.cfg: $local_win\\VirtualStore\\Program Files\\FS9\\Aircraft\\Tessary Zel A321IAE\\Aircraft.cfg" \
  "$(grep '^note:' <<<"$shown")"
json=$(cd "$WINE_WORK" && timeout 60 wine "$cli" payload show --root "$sim_win" --aircraft A321 --json 2>/dev/null | tr -d '\r')
expect_eq "and its JSON names both" "$sim_win\\Aircraft\\Tessary Zel A321IAE\\Aircraft.cfg|$local_win\\VirtualStore\\Program Files\\FS9\\Aircraft\\Tessary Zel A321IAE\\Aircraft.cfg" \
  "$(jq -r '.virtualStoreCopies[0] | .file + "|" + .copy' <<<"$json")"

wine_start fleetpanel.exe
expect_true "the notice about the copy opens before the menu" wine_wait_window WARNING 90
notice=$(wine_probe controls WARNING)
expect_eq "the notice names Prefs.cfg" 1 "$(grep -c -F "$sim_win\\Tessary\\Vantor\\Prefs.cfg" <<<"$notice")"
expect_eq "the notice names the copy" 1 \
  "$(grep -c -F "$local_win\\VirtualStore\\Program Files\\FS9\\Tessary\\Vantor\\Prefs.cfg" <<<"$notice")"
expect_eq "and the copy of the A321 IAE aircraft.cfg" 1 \
  "$(grep -c -F "$local_win\\VirtualStore\\Program Files\\FS9\\Aircraft\\Tessary Zel A321IAE\\Aircraft.cfg" <<<"$notice")"
wine_screenshot WARNING configurator-virtualstore-notice.png >/dev/null
wine_key WARNING enter
expect_true "the notice closes" wine_wait_gone WARNING 10
expect_true "the main menu opens" wine_wait_window "$MENU" 30
expect_true "the notice is told once" wine_stays_away WARNING 2

# "About..." through the system menu, with the keyboard: Alt+Space opens it,
# the item is the last one.
about_box() { wine_probe find "About FS9 Vantor Config" 500 >/dev/null 2>&1; }
system_menu_open() { wine_probe windows | grep -q '^#32768'; }
xdotool key --clearmodifiers alt+space
expect_true "Alt+Space opens the system menu" wait_until 10 system_menu_open
xdotool key Up Return
expect_true "About... opens the About box" wait_until 10 about_box
about=$(wine_probe controls "About FS9 Vantor Config")
expect_eq "the About box shows the version" 1 "$(grep -c -F "Version $version" <<<"$about")"
expect_eq "and the simulator folder" 1 "$(grep -c -F "$sim_win" <<<"$about")"
wine_screenshot "About FS9 Vantor Config" configurator-about.png >/dev/null
wine_key "About FS9 Vantor Config" enter
expect_true "the About box closes" wine_wait_gone "About FS9 Vantor Config" 10

# --- A save refused by a protected folder -------------------------------------
# An immutable folder refuses new files to everyone, as "Program Files" does
# to a user without administrator rights.
a320_folder="$sim/Aircraft/Tessary Zel A320"
# A change to save (an OK without one writes nothing), one that keeps the zero
# fuel weight below its maximum so no save-anyway question comes first.
empty_aft_hold() {
  wine_mouse_click "A320 Load Manager" 1014
  wine_wait_value 1014 5 focus "A320 Load Manager"
  wine_key "A320 Load Manager" home
}
if chattr +i "$a320_folder" 2>/dev/null; then
  trap 'chattr -i "$a320_folder" 2>/dev/null; wine_teardown' EXIT
  before=$(md5sum <"$a320_folder/Aircraft.cfg")
  wine_click "$MENU" 1001
  expect_true "the selector opens" wine_wait_window "$SELECTOR" 20
  wine_click "$SELECTOR" 1010
  wine_wait_value 1 10 checked "$SELECTOR" 1010
  wine_click "$SELECTOR" 2
  expect_true "the A320 load manager opens" wine_wait_window "A320 Load Manager" 20
  empty_aft_hold
  wine_click "A320 Load Manager" 1
  expect_true "the ERROR box opens" wine_wait_window ERROR 20
  box=$(wine_probe controls ERROR)
  expect_eq "it names the file not written" 1 \
    "$(grep -c -F "$sim_win\\Aircraft\\Tessary Zel A320\\Aircraft.cfg" <<<"$box")"
  expect_eq "it says the folder is protected" 1 \
    "$(grep -c -F "The folder $sim_win\\Aircraft\\Tessary Zel A320 is protected" <<<"$box")"
  expect_eq "it offers Yes and No" "Yes|No|" "$(awk -F'\t' '$2 == "Button" { printf "%s|", $7 }' <<<"$box" | tr -d '&')"
  wine_screenshot ERROR configurator-protected-folder.png >/dev/null
  no_id=$(awk -F'\t' '$2 == "Button" && $7 ~ /No/ { print $1; exit }' <<<"$box")
  wine_mouse_click ERROR "$no_id"
  expect_true "No closes the box" wine_wait_gone ERROR 10
  expect_true "the configurator goes on: the menu is there" wine_wait_window "$MENU" 10
  expect_eq "the file was left as it was" "$before" "$(md5sum <"$a320_folder/Aircraft.cfg")"

  # Yes: the configurator starts again (ShellExecuteEx "runas", which Windows
  # asks the user to allow) and this run ends.
  first_pid=$WINE_LAST_PID
  first_menu=$(wine_window_handle "$MENU")
  wine_click "$MENU" 1001
  expect_true "the selector opens again" wine_wait_window "$SELECTOR" 20
  wine_click "$SELECTOR" 1010
  wine_wait_value 1 10 checked "$SELECTOR" 1010
  wine_click "$SELECTOR" 2
  expect_true "the A320 load manager opens again" wine_wait_window "A320 Load Manager" 20
  empty_aft_hold
  wine_click "A320 Load Manager" 1
  expect_true "the ERROR box opens again" wine_wait_window ERROR 20
  yes_id=$(wine_probe controls ERROR | awk -F'\t' '$2 == "Button" && $7 ~ /Yes/ { print $1; exit }')
  wine_mouse_click ERROR "$yes_id"
  expect_true "Yes closes the box" wine_wait_gone ERROR 10
  expect_true "this run of the configurator ends" wine_wait_exit 30
  another_menu() {
    local now
    now=$(wine_window_handle "$MENU" 2>/dev/null)
    [ -n "$now" ] && [ "$now" != "$first_menu" ]
  }
  # The new run tells about the per-user copy again (it is still there).
  expect_true "the new configurator starts: its notice opens" wine_wait_window WARNING 60
  wine_key WARNING enter
  expect_true "a new configurator opens its main menu" wait_until 60 another_menu
  expect_true "the first one is gone" _wine_ended "$first_pid"
  chattr -i "$a320_folder"
else
  echo "note: chattr +i is not available here: the protected-folder box was not shown (the unit tests cover it)"
fi

wine_click "$MENU" 2
expect_true "Exit ends the configurator" wine_wait_gone "$MENU" 20
wine_finish
