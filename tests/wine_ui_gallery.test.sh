#!/usr/bin/env bash
# The dialog layer's real-window backend under Wine: the control gallery
# (tests/wine/gallery.h, the same dialog the headless tests drive) with every
# control kind and event, read and driven from outside. Skips without a
# Windows build (FLEET_WINDOWS_BIN).
source "$FLEET_SOURCE_DIR/tests/wine/lib.sh"

wine_require_windows_build uiprobe.exe uigallery.exe
wine_setup ui-gallery

G="Control Gallery"
log() { wine_probe items "$G" 1021 | tail -n +2; }
logged() { log | grep -qxF "$1"; }
wait_logged() { wait_until 10 logged "$1"; }
checks() { local id; for id in "$@"; do wine_checked "$G" "$id"; done | tr -d '\n'; }
box_says() { wine_probe controls "$1" | grep -qF "$2"; }

wine_start uigallery.exe
expect_true "gallery opens" wine_wait_window "$G" 90
expect_true "initialisation ran" wait_logged "init"
expect_true "focus on the first tab stop" wine_wait_value 1001 10 focus "$G"
expect_true "window icon" wine_window_has_icon "$G"
expect_eq "Wine's $WINE_DIALOG_FACE is there (face and base units)" "$WINE_DIALOG_FACE|$WINE_BASE_X|$WINE_BASE_Y" \
  "$(wine_probe font "$WINE_DIALOG_FACE" 8)"
expect_eq "the dialogs' font draws with it (no fallback face)" "MS Shell Dlg|$WINE_BASE_X|$WINE_BASE_Y" \
  "$(wine_probe font "MS Shell Dlg" 8)"
# The template's size (340 x 262 dialog units, tests/wine/gallery.h).
expect_dialog_size "gallery size in pixels" "$G" 340 262 "$WINE_BASE_X" "$WINE_BASE_Y"

# Initial state set by the initialisation.
expect_eq "combo box items in order, first from the template" \
  "4 0 0|Select an item|Alpha|Bravo|Charlie|" "$(wine_probe items "$G" 1020 | tr '\n' '|')"
expect_eq "trackbar range and position" "10 0 50" "$(wine_probe trackbar "$G" 1030)"
expect_eq "custom draw ran at the first paint" "10" "$(wine_text "$G" 1031)"
expect_eq "progress: position, range, bar and background colours" "10 0 50 255,200,130 255,255,255" \
  "$(wine_probe progress "$G" 1040)"
expect_eq "SetDlgItemInt" "42" "$(wine_text "$G" 1010)"
expect_eq "CheckRadioButton" "010" "$(checks 1004 1005 1006)"

png=$(wine_screenshot "$G" ui-gallery.png)
expect_color "colour edit background (dark blue)" "0,0,150" "$(wine_control_pixel "$G" 1012 "$png" 6 4)" 30
expect_color "progress bar colour (light orange)" "255,200,130" "$(wine_control_pixel "$G" 1040 "$png" 4 -4)" 30
expect_color "progress background (white)" "255,255,255" "$(wine_control_pixel "$G" 1040 "$png" -6 -4)" 20
picture="$FLEET_SOURCE_DIR/fleetpanel/res/aircraft-a318.bmp"
expect_color "picture on a static (the selector picture's navy text)" "18,51,94" \
  "$(wine_picture_pixel "$G" 1060 "$png" "$picture" 50 28)" 70
expect_picture "the picture fills its static (centred, cut at the sides)" "$G" 1060 "$png" "$picture"

# Buttons.
wine_click "$G" 1001
expect_true "push button click" wait_logged "clicked 1001 #1"
wine_click "$G" 1006
expect_true "radio click" wait_logged "clicked 1006"
expect_eq "an automatic radio clears its group" "001" "$(checks 1004 1005 1006)"
wine_click "$G" 1008
wine_click "$G" 1007
expect_true "push-like radio click" wait_logged "clicked 1007"
expect_eq "the other group keeps its own radio; the last clicked stays pressed" "00110" \
  "$(checks 1004 1005 1006 1007 1008)"
wine_click "$G" 1002
expect_true "auto check box" wait_logged "clicked 1002"
expect_eq "auto check box checks itself" "1" "$(wine_checked "$G" 1002)"
wine_click "$G" 1003
expect_true "manual check box" wait_logged "clicked 1003"
expect_eq "manual check box checked by its handler" "1" "$(wine_checked "$G" 1003)"

# Edits.
wine_probe type "$G" 1010 "12a3"
expect_true "digits-only box refuses letters" wine_probe wait-text "$G" 1010 "123" 5000
wine_probe type "$G" 1011 "typed"
wine_probe type "$G" 1010 "7"  # posted after the typing above: once it shows, that was handled
wine_wait_value 7 10 text "$G" 1010
expect_eq "a read-only box ignores typing" "read-only" "$(wine_text "$G" 1011)"

# Combo box.
wine_probe select "$G" 1020 2
expect_true "selection change" wait_logged "selchange 1020 2"
expect_eq "the handler read the chosen item" "Bravo" "$(wine_text "$G" 1011)"

# Trackbar: a drag ends in scrolls, and its repaint in the custom draw.
wine_probe scroll "$G" 1030 25
expect_true "horizontal scroll (thumb position)" wait_logged "hscroll 1030 4 25"
expect_true "horizontal scroll (end)" wait_logged "hscroll 1030 8 25"
expect_true "custom draw after the move" wine_probe wait-text "$G" 1031 "25" 5000
expect_eq "gauge follows the trackbar" "25" "$(wine_probe progress "$G" 1040 | cut -d' ' -f1)"
wine_probe scroll "$G" 1030 99
expect_true "the trackbar clamps to its range" wine_probe wait-text "$G" 1031 "50" 5000

# Hot key.
wine_probe hotkey "$G" 1050 116 3
wine_click "$G" 1051
expect_true "hot key read back (Ctrl+Shift+F5)" wine_probe wait-text "$G" 1011 "key 116 mods 3" 5000

# Enabling.
wine_click "$G" 1009
expect_true "disabled" wine_wait_value 0 10 enabled "$G" 1001
wine_click "$G" 1001
expect_eq "a disabled button cannot be clicked (probe exit 3)" "3" "$?"
wine_click "$G" 1009
expect_true "enabled again" wine_wait_value 1 10 enabled "$G" 1001

# Timer.
wine_click "$G" 1072
expect_true "timer ticks five times, then stops" wine_probe wait-text "$G" 1073 "ticks: 5" 10000
no_sixth_tick() { ! wine_probe wait-text "$G" 1073 "ticks: 6" 1000; }
expect_true "no tick after the timer was killed (none in five intervals)" no_sixth_tick

# Message box owned by the dialog.
wine_click "$G" 1070
expect_true "message box opens" wine_wait_window "Status" 10
expect_true "message box text" box_says "Status" "Gallery message"
wine_screenshot "Status" ui-gallery-message.png >/dev/null
wine_key "Status" enter
expect_true "message box closes with Enter" wine_wait_gone "Status" 10
expect_true "the click handler went on after the box" wait_logged "clicked 1070"

wine_click "$G" 1071
expect_true "the information beep" wait_logged "clicked 1071"

wine_screenshot "$G" ui-gallery-after.png >/dev/null
# Enter presses the default button (OK) when the focus is not on a push button.
wine_click "$G" 1002
wine_key "$G" enter
expect_true "Enter: OK" wine_wait_gone "$G" 10
expect_true "the program ends with its dialog" wine_wait_exit 30

echo "screenshots: $WINE_SHOTS"
wine_finish
