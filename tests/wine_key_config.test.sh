#!/usr/bin/env bash
# The key assignment windows in real windows under Wine, driven with real
# mouse clicks and real key presses through the X server: Key Config from the
# main menu, a command chosen in the combo box with the keyboard, Shift+F5
# captured by the hot-key control, the Alt refusal, the question before a key
# that another command holds (No by default), OK and Prefs.cfg; then the
# same program with a French keyboard (AZERTY keymap in the X server, French
# input language for Wine), where keys carry their French names; last the
# question before a taken key at 150 % display scaling.
# Screenshots go to $FLEET_BINARY_DIR/wine-screenshots/. Skips without a
# Windows build (FLEET_WINDOWS_BIN).
source "$FLEET_SOURCE_DIR/tests/wine/lib.sh"

wine_require_windows_build uiprobe.exe fleetpanel.exe
for tool in setxkbmap; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAIL - $tool is not installed (tools/install-deps.sh installs it)"; exit 1; }
done
wine_setup key_config

MENU="FS9 Vantor Config"
LIST="Key Assignments"
CAPTURE="Key Assignment"
TAKEN="Key Already Assigned"

sim="$WINE_WORK/sim"
prefs="$sim/Tessary/Vantor/Prefs.cfg"
mkdir -p "$sim/Tessary/Vantor"
printf '[Common]\r\nUnits=1\r\n' >"$prefs"
wine_set_sim_root "$(wine_path "$sim")"

# Real key presses go to the window under the pointer (no window manager:
# the X server's focus follows the pointer), so the pointer rests on the
# window first, on a control that does not react to it (ID "-": the window's
# centre).
real_keys() {
  local caption=$1 id=$2
  shift 2
  local rect x y w h
  if [ "$id" == "-" ]; then
    rect=$(wine_probe rect "$caption") || return 1
  else
    rect=$(wine_probe rect "$caption" "$id") || return 1
  fi
  read -r x y w h <<<"$rect"
  xdotool mousemove "$((x + w / 2))" "$((y + h / 2))"
  xdotool key --delay 60 "$@"
}

# Presses Tab (for real) until control ID of CAPTION has the focus.
tab_to() {
  local caption=$1 id=$2 i
  for i in 1 2 3 4 5 6 7 8; do
    [ "$(wine_probe focus "$caption")" == "$id" ] && return 0
    real_keys "$caption" - Tab
    wine_wait_value "$id" 1 focus "$caption" && return 0
  done
  return 1
}

item_count() { wine_probe items "$LIST" 1001 | head -1 | cut -d' ' -f1; }

# The binding line of a slot in Prefs.cfg ("Command.76-Key=63").
prefs_line() { tr -d '\r' <"$prefs" | grep -x "Command\.$1=.*"; }

# --- Run 1: default keyboard -------------------------------------------------
wine_start fleetpanel.exe
expect_true "main menu opens" wine_wait_window "$MENU" 90
wine_mouse_click "$MENU" 1003
expect_true "a real click on Key Config opens \"$LIST\"" wine_wait_window "$LIST" 20
expect_eq "86 items: \"Select a command\" and the 85 commands" 86 "$(item_count)"
expect_eq "item 0 selected" "Select a command" "$(wine_text "$LIST" 1001)"
expect_eq "binding box empty" "" "$(wine_text "$LIST" 1007)"
expect_eq "the focus starts on OK" 1 "$(wine_probe focus "$LIST")"
# The template's size (219 x 126 dialog units) with the dialog font.
expect_dialog_size "key list size in pixels" "$LIST" 219 126 "$WINE_BASE_X" "$WINE_BASE_Y"
wine_screenshot "$LIST" key-config-opened.png >/dev/null

# Change Assignment before choosing a command.
wine_mouse_click "$LIST" 1008
expect_true "no command chosen: the \"ERROR\" box" wine_wait_window "ERROR" 10
expect_true "it asks for a command" grep -q "Please select a command first." <<<"$(wine_probe controls "ERROR")"
real_keys "ERROR" - Return
expect_true "Enter closes it" wine_wait_gone "ERROR" 10
expect_eq "no key capture opened" "" "$(wine_window_handle "$CAPTURE" 2>/dev/null)"

# The keyboard chooses the command: Tab to the combo box, End (the last
# command), eight times Up: "[ECAM] Door Page (DOOR)".
expect_true "Tab reaches the combo box" tab_to "$LIST" 1001
real_keys "$LIST" 1007 End Up Up Up Up Up Up Up Up
expect_true "the keyboard chose the door page" \
  wine_wait_value "[ECAM] Door Page (DOOR)" 10 text "$LIST" 1001
expect_true "its binding: none" wine_wait_value "No key defined" 10 text "$LIST" 1007

wine_mouse_click "$LIST" 1008
expect_true "Change Assignment opens \"$CAPTURE\"" wine_wait_window "$CAPTURE" 20
expect_eq "the capture names the command" "[ECAM] Door Page (DOOR)" "$(wine_text "$CAPTURE" 1010)"
expect_eq "the hot-key control has the focus" 1013 "$(wine_probe focus "$CAPTURE")"
expect_eq "the hot-key control starts empty" "0 0" "$(wine_probe hotkey "$CAPTURE" 1013)"
# The template's size (187 x 129 dialog units) with the dialog font.
expect_dialog_size "key capture size in pixels" "$CAPTURE" 187 129 "$WINE_BASE_X" "$WINE_BASE_Y"
real_keys "$CAPTURE" 1012 shift+F5
expect_true "Shift+F5 pressed for real: captured as F5 with Shift" wine_wait_value "116 1" 10 hotkey "$CAPTURE" 1013
wine_screenshot "$CAPTURE" key-assignment-shift-f5.png >/dev/null
real_keys "$CAPTURE" 1012 Return
expect_true "Enter accepts: the capture closes" wine_wait_gone "$CAPTURE" 10
expect_true "the binding box shows the new key" wine_wait_value "SHIFT + F5" 10 text "$LIST" 1007

# Alt is refused, the capture stays open and the binding is unchanged.
wine_mouse_click "$LIST" 1008
expect_true "the capture opens again" wine_wait_window "$CAPTURE" 20
real_keys "$CAPTURE" 1012 ctrl+alt+k
expect_true "Control+Alt+K pressed for real: captured with Alt" wine_wait_value "75 6" 10 hotkey "$CAPTURE" 1013
wine_screenshot "$CAPTURE" key-assignment-ctrl-alt-k.png >/dev/null
real_keys "$CAPTURE" 1012 Return
expect_true "OK with Alt: the \"Error\" box" wine_wait_window "Error" 10
expect_true "it refuses Alt" grep -q "ALT modifier is not authorized, please use another." <<<"$(wine_probe controls "Error")"
wine_screenshot "Error" key-assignment-alt-refused.png >/dev/null
real_keys "Error" - Return
expect_true "Enter closes the box" wine_wait_gone "Error" 10
expect_true "the capture is still open" wine_wait_window "$CAPTURE" 5
expect_true "the focus is back in the hot-key control" wine_wait_value 1013 10 focus "$CAPTURE"
real_keys "$CAPTURE" 1012 Escape
expect_true "Escape cancels the capture" wine_wait_gone "$CAPTURE" 10
expect_eq "the binding is unchanged" "SHIFT + F5" "$(wine_text "$LIST" 1007)"

# A key that another command holds: the question names it, and Enter answers
# No (its default button); Yes gives the key to both commands.
wine_mouse_click "$LIST" 1008
expect_true "the capture opens for a taken key" wine_wait_window "$CAPTURE" 20
real_keys "$CAPTURE" 1012 shift+ctrl+t
expect_true "Shift+Control+T (T.O CONFIG's key) captured" wine_wait_value "84 3" 10 hotkey "$CAPTURE" 1013
real_keys "$CAPTURE" 1012 Return
expect_true "OK with a taken key: the question" wine_wait_window "$TAKEN" 10
expect_true "it names the key and the command that holds it" \
  grep -q 'SHIFT + CTRL + T is already assigned to "T.O CONFIG"' <<<"$(wine_probe controls "$TAKEN")"
expect_eq "No is the default button: it has the focus" 7 "$(wine_probe focus "$TAKEN")"
wine_screenshot "$TAKEN" key-assignment-taken.png >/dev/null
real_keys "$TAKEN" - Return
expect_true "Enter answers No: the question closes" wine_wait_gone "$TAKEN" 10
expect_true "the capture is still open" wine_wait_window "$CAPTURE" 5
expect_true "the focus is back in the hot-key control" wine_wait_value 1013 10 focus "$CAPTURE"
real_keys "$CAPTURE" 1012 Return
expect_true "OK again: the question again" wine_wait_window "$TAKEN" 10
wine_click "$TAKEN" 6
expect_true "Yes: the question closes" wine_wait_gone "$TAKEN" 10
expect_true "Yes: the capture closes" wine_wait_gone "$CAPTURE" 10
expect_true "the door page now has T.O CONFIG's key" wine_wait_value "SHIFT + CTRL + T" 10 text "$LIST" 1007
# Back to Shift+F5, which no other command holds: no question.
wine_mouse_click "$LIST" 1008
expect_true "the capture opens once more" wine_wait_window "$CAPTURE" 20
real_keys "$CAPTURE" 1012 shift+F5
expect_true "Shift+F5 captured again" wine_wait_value "116 1" 10 hotkey "$CAPTURE" 1013
real_keys "$CAPTURE" 1012 Return
expect_true "a free key: the capture closes without a question" wine_wait_gone "$CAPTURE" 10
expect_true "no question for a free key" wine_stays_away "$TAKEN" 2
expect_true "the binding box shows Shift+F5 again" wine_wait_value "SHIFT + F5" 10 text "$LIST" 1007
wine_screenshot "$LIST" key-config-shift-f5.png >/dev/null
# The binding box is read-only: a real click into it and typing change nothing.
wine_mouse_click "$LIST" 1007
real_keys "$LIST" 1007 z BackSpace Delete Tab
expect_true "the keys were taken (Tab moved on)" wine_wait_value 1008 10 focus "$LIST"
expect_eq "typing into the binding box changes nothing" "SHIFT + F5" "$(wine_text "$LIST" 1007)"

wine_mouse_click "$LIST" 1
expect_true "OK closes the key list" wine_wait_gone "$LIST" 10
expect_eq "Prefs.cfg: the door page's modifier" "Command.76-Modifier=1" "$(prefs_line 76-Modifier)"
expect_eq "Prefs.cfg: the door page's key" "Command.76-Key=63" "$(prefs_line 76-Key)"
expect_eq "Prefs.cfg: all 182 keys" 182 "$(tr -d '\r' <"$prefs" | grep -c '^Command\.')"
expect_eq "Prefs.cfg: the first key" "Command.00-Modifier=3" "$(tr -d '\r' <"$prefs" | grep -m1 '^Command\.')"
expect_eq "Prefs.cfg: section Common kept first" "[Common]" "$(head -1 "$prefs" | tr -d '\r')"
expect_true "back at the main menu" wine_wait_window "$MENU" 5
wine_click "$MENU" 2
expect_true "Exit ends the program" wine_wait_exit 30
wine_stop

# --- Run 2: a French keyboard ------------------------------------------------
# The X server gets an AZERTY keymap (so a key press is a French key), and
# Wine the French input language, which GetKeyboardLayout reports (0x040C).
setxkbmap -display "$DISPLAY" fr
expect_eq "the X server's keymap is French" fr "$(setxkbmap -display "$DISPLAY" -query | awk '$1 == "layout:" {print $2}')"
# (bash itself has no French locale: its warning about that is dropped.)
{ LC_ALL=fr_FR.UTF-8 LANG=fr_FR.UTF-8 wine_start fleetpanel.exe; } 2>/dev/null
expect_true "main menu opens (French keyboard)" wine_wait_window "$MENU" 90
wine_mouse_click "$MENU" 1003
expect_true "Key Config opens" wine_wait_window "$LIST" 20
expect_true "Tab reaches the combo box" tab_to "$LIST" 1001
# "[MCDU] Up Arrow Key" (item 14): Home, then fourteen times Down.
real_keys "$LIST" 1007 Home Down Down Down Down Down Down Down Down Down Down Down Down Down Down
expect_true "the keyboard chose the up arrow key" wine_wait_value "[MCDU] Up Arrow Key" 10 text "$LIST" 1001
expect_true "its binding in French: CTRL + Haut" wine_wait_value "CTRL + Haut" 10 text "$LIST" 1007
# "[MCDU] DATA Key" (item 8), bound to the key at QWERTY A, which AZERTY calls Q.
real_keys "$LIST" 1007 Up Up Up Up Up Up
expect_true "the keyboard chose the DATA key" wine_wait_value "[MCDU] DATA Key" 10 text "$LIST" 1001
expect_true "its binding in French: CTRL + Q" wine_wait_value "CTRL + Q" 10 text "$LIST" 1007
wine_screenshot "$LIST" key-config-french.png >/dev/null
wine_mouse_click "$LIST" 1008
expect_true "the capture opens" wine_wait_window "$CAPTURE" 20
# The key labelled A on an AZERTY keyboard (where Q is on a QWERTY one).
real_keys "$CAPTURE" 1012 ctrl+a
expect_true "Control+A pressed on the French keymap: virtual key A with Control" \
  wine_wait_value "65 2" 10 hotkey "$CAPTURE" 1013
real_keys "$CAPTURE" 1012 Return
expect_true "Enter accepts" wine_wait_gone "$CAPTURE" 10
expect_true "shown as CTRL + A" wine_wait_value "CTRL + A" 10 text "$LIST" 1007
# The mouse click left the focus on Change Assignment: back to the combo box.
expect_true "Tab reaches the combo box" tab_to "$LIST" 1001
real_keys "$LIST" 1007 Down Down Down Down Down Down
expect_true "the up arrow key again" wine_wait_value "[MCDU] Up Arrow Key" 10 text "$LIST" 1001
real_keys "$LIST" 1007 Down Down Down Down Down Down Down Down Down Down Down
real_keys "$LIST" 1007 Down Down Down Down Down Down Down Down Down Down Down
expect_true "[FCU] Increase V/S (slot 35)" wine_wait_value "[FCU] Increase V/S" 10 text "$LIST" 1001
expect_true "its keypad key in French: CTRL + 6 (PAVE NUM.)" \
  wine_wait_value "CTRL + 6 (PAVE NUM.)" 10 text "$LIST" 1007
wine_screenshot "$LIST" key-config-french-pave-num.png >/dev/null
wine_mouse_click "$LIST" 1
expect_true "OK closes the key list" wine_wait_gone "$LIST" 10
expect_eq "Prefs.cfg: the AZERTY A is stored as its position (16)" "Command.07-Key=16" "$(prefs_line 07-Key)"
expect_eq "Prefs.cfg: the door page kept from run 1" "Command.76-Key=63" "$(prefs_line 76-Key)"
wine_click "$MENU" 2
expect_true "Exit ends the program" wine_wait_exit 30

wine_stop

# --- Run 3: 150 % display scaling --------------------------------------------
# The question before a taken key at 144 dots per inch, in the French layout
# still in force: "[FCU] Speed Selected (Pull speed knob)" (item 44) with
# Control+Up, which "[MCDU] Up Arrow Key" holds.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wine_stop
{ LC_ALL=fr_FR.UTF-8 LANG=fr_FR.UTF-8 wine_start fleetpanel.exe; } 2>/dev/null
expect_true "main menu opens (150 %)" wine_wait_window "$MENU" 90
wine_mouse_click "$MENU" 1003
expect_true "Key Config opens (150 %)" wine_wait_window "$LIST" 20
expect_true "Tab reaches the combo box (150 %)" tab_to "$LIST" 1001
real_keys "$LIST" 1007 Home $(printf 'Down %.0s' $(seq 44))
expect_true "the keyboard chose the speed knob" \
  wine_wait_value "[FCU] Speed Selected (Pull speed knob)" 10 text "$LIST" 1001
wine_mouse_click "$LIST" 1008
expect_true "the capture opens (150 %)" wine_wait_window "$CAPTURE" 20
real_keys "$CAPTURE" 1012 ctrl+Up
real_keys "$CAPTURE" 1012 Return
expect_true "Control+Up is taken: the question (150 %)" wine_wait_window "$TAKEN" 10
expect_true "it names the key in French and its holder" \
  grep -q 'CTRL + Haut is already assigned to "\[MCDU\] Up Arrow Key"' <<<"$(wine_probe controls "$TAKEN")"
wine_screenshot "$TAKEN" key-assignment-taken-150.png >/dev/null
real_keys "$TAKEN" - Return
expect_true "Enter answers No (150 %)" wine_wait_gone "$TAKEN" 10
real_keys "$CAPTURE" 1012 Escape
expect_true "Escape cancels the capture (150 %)" wine_wait_gone "$CAPTURE" 10
expect_eq "the speed knob keeps its key" "SHIFT + CTRL + F5" "$(wine_text "$LIST" 1007)"
wine_click "$LIST" 2
expect_true "Cancel closes the key list" wine_wait_gone "$LIST" 10
wine_click "$MENU" 2
expect_true "Exit ends the program (150 %)" wine_wait_exit 30

echo "screenshots: $WINE_SHOTS"
wine_finish
