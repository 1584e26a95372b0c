#!/usr/bin/env bash
# The upgrade installer in a real window under Wine, on copies of the demo
# folder whose name holds spaces, passed split into several arguments:
#   1. a full run: the opening lines, the exit guard, START with a real click,
#      the progress list against the install log line for line, the gauges,
#      the aircraft.cfg keys and the backups on disk, End ends the program;
#   2. a run whose first package makes a wrong gauge: the error box during the
#      run, the run going on after OK, the roll-back and the closing summary.
# The lines of the run are the golden sequence tests/fixtures/gauges/
# demo-upgrade.lines that the headless and command-line tests share.
# Screenshots go to $FLEET_BINARY_DIR/wine-screenshots/. Skips without a
# Windows build (FLEET_WINDOWS_BIN).
source "$FLEET_SOURCE_DIR/tests/wine/lib.sh"

wine_require_windows_build uiprobe.exe gaugepatcher.exe gp_patch_standin.exe
digests_file=$(sed -n 's/^GP_DIGESTS_FILE:FILEPATH=//p' "$FLEET_WINDOWS_BIN/CMakeCache.txt" 2>/dev/null)
if [ -n "$digests_file" ] && [ "$(realpath "$digests_file")" != "$(realpath "$FLEET_SOURCE_DIR/gaugepatcher/digests/fixture-gauges.digests")" ]; then
  echo "skipped: the Windows build holds a vendor's gauge digests"
  exit 77
fi
if [ -z "${FLEETCLI:-}" ] || ! command -v jq >/dev/null; then
  echo "FAIL - needs FLEETCLI (the Linux fleetcli) and jq"
  exit 1
fi
wine_setup installer

WINDOW="Vantor Upgrade v2 Installer"
LIST=1000
BUTTON=1001
fixtures="$FLEET_SOURCE_DIR/tests/fixtures/gauges"
digests="$FLEET_SOURCE_DIR/gaugepatcher/digests/fixture-gauges.digests"
equals=$(printf '=%.0s' $(seq 32))
dashes=$(printf -- '-%.0s' $(seq 32))

intro() {
  printf '%s\n' \
    "This application will upgrade your Vantor aircrafts from Upgrade Version 1 to Version 2." \
    "This is for Upgrade V1 users ONLY, you MUST have the Upgrade Version 1 installed." \
    "Don't be surprised if you see DOS windows appear and disappear." \
    " " \
    "$(printf -- '-%.0s' $(seq 103))" \
    "Press 'START' to begin..."
}

# The golden run lines with SimRoot put in.
golden() {
  local root=$1
  # From the environment: awk would read backslashes of -v values as escapes.
  ROOT=$root awk '{ n = split($0, parts, /\{ROOT\}/); line = parts[1]
                    for (i = 2; i <= n; i++) line = line ENVIRON["ROOT"] parts[i]
                    print line }' "$fixtures/demo-upgrade.lines"
}

# The progress list, one line per item.
list_items() { wine_probe items "$WINDOW" "$LIST" | tail -n +2; }
list_count() { wine_probe items "$WINDOW" "$LIST" | head -1 | cut -d' ' -f1; }

# The log: every line ends with CR LF; then its lines without them.
expect_crlf_lines() {
  expect_eq "every line of $(basename "$(dirname "$(dirname "$1")")")'s log ends with CR LF" \
    "$(wc -l <"$1")" "$(grep -c $'\r$' "$1")"
}
log_lines() { tr -d '\r' <"$1"; }

# Starts the installer on ROOT (a Windows path), split at its spaces into
# several arguments, and waits for its window.
start_installer() {
  local root=$1
  local -a parts
  read -ra parts <<<"$root"
  expect_true "the root arrives as ${#parts[@]} arguments" test "${#parts[@]}" -ge 3
  wine_start gaugepatcher.exe "${parts[@]}"
  expect_true "the installer window opens" wine_wait_window "$WINDOW" 90
}

md5_of() { md5sum "$1" | cut -d' ' -f1 | tr 'a-f' 'A-F'; }
expected_md5() { awk -v g="$1" -v col="$2" '$1 == g { print $col }' "$digests"; }

# --- Run 1: the whole demo folder is upgraded --------------------------------
demo="$WINE_WORK/demo copy with spaces"
"$FLEET_SOURCE_DIR/tools/make-demo.sh" "$demo" "$(wine_exe gp_patch_standin.exe)" >/dev/null
root=$(wine_path "$demo")
start_installer "$root"

expect_eq "the six opening lines" "$(intro)" "$(list_items)"
expect_eq "the button reads START" "START" "$(wine_text "$WINDOW" $BUTTON)"
expect_eq "START is enabled" 1 "$(wine_enabled "$WINDOW" $BUTTON)"
expect_eq "START has the focus" $BUTTON "$(wine_probe focus "$WINDOW")"
expect_true "the caption shows the program's icon" wine_window_has_icon "$WINDOW"
wine_screenshot "$WINDOW" installer-before-start.png >/dev/null

wine_key "$WINDOW" escape
expect_true "Escape shows the exit guard" wine_wait_window "ABORT" 20
expect_true "the guard's text" grep -qF "You can not exit now before the aircraft gauge has " \
  <(wine_probe controls "ABORT")
wine_screenshot "ABORT" installer-exit-guard.png >/dev/null
wine_key "ABORT" enter
expect_true "the guard closes with OK" wine_wait_gone "ABORT" 20
expect_true "the installer window stays" wine_wait_window "$WINDOW" 5
expect_eq "nothing started" "START" "$(wine_text "$WINDOW" $BUTTON)"

wine_mouse_click "$WINDOW" $BUTTON
expect_true "START is disabled once clicked" wine_wait_value 0 10 enabled "$WINDOW" $BUTTON
for _ in $(seq 1 100); do [ "$(list_count)" -ge 30 ] && break; sleep 0.2; done
expect_eq "during the run the button still reads START" "START" "$(wine_text "$WINDOW" $BUTTON)"
wine_screenshot "$WINDOW" installer-during-run.png >/dev/null

expect_true "the run completes: End" wine_wait_value End 240 text "$WINDOW" $BUTTON
expect_eq "End is enabled" 1 "$(wine_enabled "$WINDOW" $BUTTON)"
expect_eq "End has the keyboard focus" $BUTTON "$(wine_probe focus "$WINDOW")"
# The lines that name a gauge's path are wider than the list: it scrolls
# sideways as far as the widest.
read -r hbar extent width <<<"$(wine_probe hscroll "$WINDOW" $LIST)"
expect_eq "the list has a horizontal scroll bar" 1 "$hbar"
expect_true "it scrolls past the list's width ($extent > $width pixels)" test "${extent:-0}" -gt "${width:-0}"
expected=$(intro; golden "$root")
shown=$(list_items)
expect_eq "the progress list: opening lines and the demo run" "$expected" "$shown"
wine_screenshot "$WINDOW" installer-end.png >/dev/null

log="$demo/VantorUpgrade/Install_v2_Vol1.log"
expect_crlf_lines "$log"
expect_eq "the install log holds the list line for line" "$shown" "$(log_lines "$log")"

report=$("$FLEETCLI" gauges --json --root "$demo")
while IFS=$'\t' read -r name gauge backup; do
  expect_eq "$name: Upgrade v2 digest" "$(expected_md5 "$name" 3)" "$(md5_of "$gauge")"
  expect_eq "$name: the backup holds Upgrade v1" "$(expected_md5 "$name" 2)" "$(md5_of "$backup")"
done < <(jq -r '.entries[] | [.gauge_name, .gauge.path, .backup.path] | @tsv' <<<"$report")
expect_eq "every aircraft.cfg: both keys and aircraft.upg1" "8 x 0 1 true" \
  "$(jq -r '[.entries[] | .aircraft_cfg | select(. != null) | "\(.electric_always_available) \(.adf2) \(.backup_present)"]
            | "\(length) x \(unique | join(","))"' <<<"$report")"

# Tab goes round the two tab stops and back; then Enter presses End, as the
# keyboard alone reaches it after the run.
xdotool key --delay 100 Tab
expect_true "Tab moves the focus to the list" wine_wait_value $LIST 10 focus "$WINDOW"
xdotool key --delay 100 Tab
expect_true "and back to End" wine_wait_value $BUTTON 10 focus "$WINDOW"
xdotool key --delay 100 Return
expect_true "Enter on End closes the window" wine_wait_gone "$WINDOW" 20
expect_true "the program ends" wine_wait_exit 30

# --- Run 2: the first package makes a wrong gauge ------------------------------
demo2="$WINE_WORK/failing demo copy"
"$FLEET_SOURCE_DIR/tools/make-demo.sh" "$demo2" "$(wine_exe gp_patch_standin.exe)" >/dev/null
LC_ALL=C sed -i 's/^behaviour ok$/behaviour wrong/' "$demo2/VantorUpgrade/A318CFM_fs9.pak2"
a318="$demo2/Aircraft/Tessary Zel A318"
cp "$a318/Aircraft.cfg" "$WINE_WORK/a318-before.cfg"
root2=$(wine_path "$demo2")
start_installer "$root2"
wine_mouse_click "$WINDOW" $BUTTON
expect_true "the error box appears during the run" wine_wait_window "Failure" 60
expect_true "its text" grep -qF "The new gauge generation was not successful." <(wine_probe controls "Failure")
paused=$(list_count)
wine_screenshot "$WINDOW" installer-error-box.png >/dev/null
# Ticks keep coming while the box is open; none may add a line.
changed=no
for _ in $(seq 1 15); do
  [ "$(list_count)" != "$paused" ] && { changed=yes; break; }
  sleep 0.2
done
expect_eq "the run waits while the box is open" "no" "$changed"
expect_eq "the last line is the checked gauge" "$root2\\Aircraft\\Tessary Zel A318\\panel\\A318CFM_Tessary.gau" \
  "$(list_items | tail -1)"
ok_id=$(wine_probe controls "Failure" | awk -F'\t' '$2 == "Button" { print $1; exit }')
wine_mouse_click "Failure" "$ok_id"
expect_true "OK closes the box" wine_wait_gone "Failure" 20
expect_true "the run goes on to End" wine_wait_value End 240 text "$WINDOW" $BUTTON

run=$(golden "$root2")
failed_block=$(printf '%s\n' "Faulty generated gauge deleted." "Restoring the backup gauge..." \
  "Gauge restore completed." "Fatal error for A318CFM_Tessary" "$dashes")
first_end=$(grep -nx -m1 -- "$equals" <<<"$run" | cut -d: -f1)
rest=$(tail -n +"$((first_end + 1))" <<<"$run" |
  sed 's/^Installation of Upgrade v2 successfully completed !!$/Errors occured, please see the log file: VantorUpgrade\\Install_v2_Vol1.log/')
expected=$(intro; head -12 <<<"$run"; echo "$failed_block"; echo "$rest")
shown=$(list_items)
expect_eq "the progress list of the failing run" "$expected" "$shown"
expect_eq "the closing summary reports the failure" \
  "Errors occured, please see the log file: VantorUpgrade\\Install_v2_Vol1.log" "$(tail -2 <<<"$shown" | head -1)"
expected_log=$(intro; head -12 <<<"$run"; echo "ERROR: The new gauge generation was not successful."
  echo "Check failed..."; echo "$failed_block"; echo "$rest")
expect_crlf_lines "$demo2/VantorUpgrade/Install_v2_Vol1.log"
expect_eq "the log adds the error report where it happened" "$expected_log" \
  "$(log_lines "$demo2/VantorUpgrade/Install_v2_Vol1.log")"
expect_eq "A318 gauge rolled back to Upgrade v1" "$(expected_md5 A318CFM_Tessary 2)" \
  "$(md5_of "$a318/panel/A318CFM_Tessary.gau")"
expect_true "no A318 gauge backup is left" test ! -e "$a318/panel/A318CFM_Tessary.upg1"
expect_true "A318 aircraft.cfg untouched" cmp -s "$WINE_WORK/a318-before.cfg" "$a318/Aircraft.cfg"
expect_true "no A318 aircraft.upg1" test ! -e "$a318/aircraft.upg1"
expect_eq "the next aircraft was upgraded" "$(expected_md5 A319CFM_Tessary 3)" \
  "$(md5_of "$demo2/Aircraft/Tessary Zel A319/panel/A319CFM_Tessary.gau")"
wine_screenshot "$WINDOW" installer-end-with-failure.png >/dev/null
wine_mouse_click "$WINDOW" $BUTTON
expect_true "End closes the window after a failure too" wine_wait_gone "$WINDOW" 20
expect_true "the program ends" wine_wait_exit 30

echo "screenshots: $WINE_SHOTS"
wine_finish
