#!/usr/bin/env bash
# The Linux fleetcli and the Windows fleetcli.exe under Wine on one machine:
#  1. both writing one aircraft.cfg at the same time, with every CPU kept busy,
#     each naming it in another letter case than the folder holds it (both
#     ways round): their locks exclude each other, so no update is lost, no
#     read sees a torn or emptied file, no command fails, and nothing is left
#     beside the file;
#  2. whatever stands at the staging name or the lock file's name before a
#     write of the Windows program (links, a folder, a FIFO, what a killed
#     writer leaves) is never written through nor followed: replaced, or the
#     write fails with a message and the file unchanged;
#  3. an install log that is a FIFO is not written and not waited on: the run
#     of the Windows program goes on and says so in its first and last lines.
set -u
: "${FLEETCLI:?}"
source "${FLEET_SOURCE_DIR:?}/tools/wine-common.sh"
wine_fleetcli_or_skip

work=$(mktemp -d)
load=()
cleanup() {
  local pid
  for pid in "${load[@]}"; do kill "$pid" 2>/dev/null; done
  wineserver -k >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

wine_boot_prefix "$work/wineboot.log" || { echo "FAIL: wineboot"; exit 1; }
wine "$exe" --version >/dev/null 2>&1  # starts the Wine server once

# --- 1. Linux and Wine writers at once, under load ------------------------------

linux_rounds=150 # per Linux writer
wine_rounds=125  # per Wine writer

# Runs the race in a new folder NAME: the file on disk is named ON_DISK; the
# Linux writers (and the reader) name it LINUX_NAME, the Wine writers
# WINE_NAME.
#   race NAME ON_DISK LINUX_NAME WINE_NAME
race() {
  local race="$work/$1" on_disk=$2
  mkdir "$race"
  local file="$race/$3" winfile
  winfile=$(winpath "$race/$4")
  {
    printf '[WEIGHT_AND_BALANCE]\r\nempty_weight=93000\r\n'
    for i in $(seq 1 700); do printf 'pad.%d=0123456789012345678901234567\r\n' "$i"; done
  } >"$race/$on_disk"
  local base_size
  base_size=$(stat -c %s "$race/$on_disk")
  linux_writer() {
    local i
    for i in $(seq 1 "$linux_rounds"); do
      "$FLEETCLI" ini set "$file" WEIGHT_AND_BALANCE "Linux$1.$i=$i" >/dev/null 2>>"$race.err$1" ||
        echo "linux writer $1: round $i failed" >>"$race.err$1"
    done
  }
  wine_writer() {
    local i
    local err
    for i in $(seq 1 "$wine_rounds"); do
      # A Wine process that loses its connection to the Wine server on a busy
      # machine ("wine client error") never reached our program's write: that
      # round is run once more. Any other failure counts.
      err=$(wine "$exe" ini set "$winfile" WEIGHT_AND_BALANCE "Wine$1.$i=$i" 2>&1 >/dev/null) ||
        { [[ $err == *"wine client error"* ]] &&
          err=$(wine "$exe" ini set "$winfile" WEIGHT_AND_BALANCE "Wine$1.$i=$i" 2>&1 >/dev/null); } ||
        { echo "$err" >>"$race.err$1"; echo "wine writer $1: round $i failed" >>"$race.err$1"; }
    done
  }
  # A reader meanwhile: every read must see the whole file (its first key and
  # at least the bytes it started with).
  reader() {
    local reads=0 torn=0 got
    while [ ! -e "$race.done" ]; do
      got=$("$FLEETCLI" ini get "$file" WEIGHT_AND_BALANCE empty_weight 2>/dev/null)
      reads=$((reads + 1))
      if [ "$got" != "93000" ] || [ "$(stat -c %s "$race/$on_disk" 2>/dev/null || echo 0)" -lt "$base_size" ]; then
        torn=$((torn + 1))
      fi
    done
    echo "$reads $torn" >"$race.reads"
  }

  local p0 p1 p2 p3 reader_pid pid
  for _ in $(seq 1 "$(nproc)"); do
    (while :; do :; done) &
    load+=($!)
  done
  reader &
  reader_pid=$!
  linux_writer 0 &
  p0=$!
  linux_writer 1 &
  p1=$!
  wine_writer 2 &
  p2=$!
  wine_writer 3 &
  p3=$!
  wait "$p0" "$p1" "$p2" "$p3"
  touch "$race.done"
  wait "$reader_pid"
  for pid in "${load[@]}"; do kill "$pid" 2>/dev/null; done
  load=()

  local failed lost=0 w i reads torn left
  failed=$(cat "$race.err"* 2>/dev/null | grep -c 'failed$')
  [ "$failed" -eq 0 ] || fail "$1: $failed commands failed: $(cat "$race.err"* | head -5)"
  for w in 0 1; do
    for i in $(seq 1 "$linux_rounds"); do
      [ "$("$FLEETCLI" ini get "$file" WEIGHT_AND_BALANCE "Linux$w.$i")" = "$i" ] || lost=$((lost + 1))
    done
  done
  for w in 2 3; do
    for i in $(seq 1 "$wine_rounds"); do
      [ "$("$FLEETCLI" ini get "$file" WEIGHT_AND_BALANCE "Wine$w.$i")" = "$i" ] || lost=$((lost + 1))
    done
  done
  [ "$lost" -eq 0 ] || fail "$1: $lost updates lost"
  for i in 1 350 700; do
    [ "$("$FLEETCLI" ini get "$file" WEIGHT_AND_BALANCE "pad.$i")" = "0123456789012345678901234567" ] ||
      fail "$1: pad.$i lost"
  done
  read -r reads torn <"$race.reads"
  [ "$torn" -eq 0 ] || fail "$1: $torn of $reads reads saw a torn file"
  left=$(ls -A "$race" | grep -v -x -F "$on_disk")
  [ -z "$left" ] || fail "$1: left beside the file: $left"
  echo "$1 (on disk $on_disk, Linux writers name $3, Wine writers $4):" \
    "Linux writers: 2 x $linux_rounds rounds, Wine writers: 2 x $wine_rounds rounds, $(nproc) busy loops;" \
    "$lost updates lost, $failed commands failed, $torn of $reads reads torn"
}
race race-lower-case-on-disk aircraft.cfg AIRCRAFT.CFG Aircraft.cfg
race race-mixed-case-on-disk Aircraft.cfg aircraft.cfg aircraft.cfg

# --- 2. Whatever stands at the staging name (Windows program) -------------------

# Each case: name, how it is made, and whether the write succeeds (it fails
# where Wine cannot take the thing away without following it).
cases=(
  "hard-link|ln other/foreign.txt STAGING|yes"
  "relative-link-to-file|ln -s other/foreign.txt STAGING|yes"
  "absolute-link-to-file|ln -s DIR/other/foreign.txt STAGING|yes"
  "relative-link-to-folder|ln -s other STAGING|no"
  "absolute-link-to-folder|ln -s DIR/other STAGING|no"
  "folder|mkdir STAGING|no"
  "fifo|mkfifo STAGING|no"
  "read-only-leftover|printf '[WEIGHT' >STAGING; chmod 444 STAGING|yes"
  "killed-write-leftover|printf '[WEIGHT_AND_BALANCE]\r\nstati' >STAGING|yes"
)
# --- 2b. Whatever stands at the lock file's name (Windows program) -------------
# A lock file left by a killed writer (empty, or marked as let go by a holder
# killed before it moved it away, or read-only) serves the next write and goes
# with it, in whatever letter case it stands; a link, a dangling one or a FIFO
# is replaced without being followed; a FIFO (which Wine cannot replace), a
# file with other content or another name of a file elsewhere is someone
# else's and is neither written nor removed.
cases+=(
  "empty-lock-leftover|: >LOCK|yes"
  "marked-lock-leftover|printf 'let go by its last holder\r\n' >LOCK|yes"
  "read-only-lock-leftover|: >LOCK; chmod 444 LOCK|yes"
  "lock-leftover-in-other-case|: >.AIRCRAFT.CFG.fleet-lock|yes"
  "lock-name-link-to-file|ln -s DIR/other/foreign.txt LOCK|yes"
  "lock-name-dangling-link|ln -s DIR/other/none.txt LOCK|yes"
  "lock-name-fifo|mkfifo LOCK|no"
  "lock-name-file-with-content|printf 'notes' >LOCK|no"
  "lock-name-hard-link|ln other/foreign.txt LOCK|no"
)
# --- 2c. What a writer killed at the staging moment leaves ----------------------
# Its lock file, and its staging file or a numbered file it made to replace
# what stood there (older versions numbered it by the process alone).
cases+=(
  "killed-with-staging-file|: >LOCK; printf '[WEIGHT_AND_BALANCE]\r\nsta' >STAGING|yes"
  "killed-with-numbered-files|: >LOCK; printf '[W' >STAGING.4242; : >STAGING.4242.0; : >STAGING.4243.7|yes"
  "killed-with-numbered-link|: >LOCK; ln -s DIR/other/foreign.txt STAGING.77.3|yes"
  "killed-with-staging-in-other-case|: >LOCK; printf '[W' >.AIRCRAFT.CFG.fleet-new|yes"
)
before="$work/before.cfg"
printf '[WEIGHT_AND_BALANCE]\r\nstation_load.2="1"\r\n' >"$before"
for c in "${cases[@]}"; do
  IFS='|' read -r name make writes <<<"$c"
  dir="$work/case-$name"
  mkdir -p "$dir/other"
  cp "$before" "$dir/aircraft.cfg"
  printf "someone else's file" >"$dir/other/foreign.txt"
  (cd "$dir" && eval "$(echo "$make" | sed "s|DIR|$dir|g; s|STAGING|.aircraft.cfg.fleet-new|g; s|LOCK|.aircraft.cfg.fleet-lock|g")") 2>/dev/null
  # What a refusal names; a refused lock file keeps its bytes (a FIFO is never read).
  case "$make" in
    *STAGING*) refusal="staging name" thing="" ;;
    *mkfifo*) refusal="something other than a lock file" thing="" ;;
    *) refusal="something other than a lock file" thing="$dir/.aircraft.cfg.fleet-lock" ;;
  esac
  thing_before=""
  [ -z "$thing" ] || thing_before=$(cat "$thing" 2>/dev/null)
  msg=$(timeout 90 wine "$exe" ini set "$(winpath "$dir/aircraft.cfg")" WEIGHT_AND_BALANCE 'station_load.2="2"' 2>&1)
  status=$?
  [ "$status" -ne 124 ] || fail "$name: the write hung"
  [ "$(cat "$dir/other/foreign.txt")" = "someone else's file" ] || fail "$name: the other file was changed"
  [ "$(ls -A "$dir/other")" = "foreign.txt" ] || fail "$name: something was made beside the other file"
  if [ "$writes" = yes ]; then
    [ "$status" -eq 0 ] || fail "$name: the write failed: $msg"
    [ "$("$FLEETCLI" ini get "$dir/aircraft.cfg" WEIGHT_AND_BALANCE station_load.2)" = "2" ] || fail "$name: not written"
    left=$(ls -A "$dir" | grep -v -e '^aircraft.cfg$' -e '^other$')
    [ -z "$left" ] || fail "$name: left beside the file: $left"
  else
    [ "$status" -ne 0 ] || fail "$name: the write claimed success"
    case "$msg" in *"$refusal"*) ;; *) fail "$name: the message does not say \"$refusal\": $msg" ;; esac
    cmp -s "$dir/aircraft.cfg" "$before" || fail "$name: the file was changed"
    [ -z "$thing" ] || [ "$(cat "$thing")" = "$thing_before" ] || fail "$name: the lock file's name was changed"
  fi
  echo "$name: $([ "$status" -eq 0 ] && echo written || echo "refused ($msg)")"
done

# --- 3. An install log that is a FIFO (Windows program) -------------------------

root="$work/root"
mkdir -p "$root/VantorUpgrade"
mkfifo "$root/VantorUpgrade/Install_v2_Vol1.log"
out=$(timeout 120 wine "$exe" gauges upgrade --root "$(winpath "$root")" 2>&1 | tr -d '\r')
status=${PIPESTATUS[0]}
[ "$status" -ne 124 ] || fail "the upgrade run hung on the FIFO log"
problem="The install log VantorUpgrade\\Install_v2_Vol1.log cannot be written"
case "$(echo "$out" | head -n 1)" in "$problem"*) ;; *) fail "first line: $(echo "$out" | head -n 1)" ;; esac
case "$(echo "$out" | tail -n 1)" in "$problem"*) ;; *) fail "summary: $(echo "$out" | tail -n 2)" ;; esac
[ -p "$root/VantorUpgrade/Install_v2_Vol1.log" ] || fail "the FIFO was replaced"

[ "$failures" -eq 0 ] && echo "ok"
exit $((failures > 0))
