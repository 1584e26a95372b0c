#!/usr/bin/env bash
# Speed and size figures of the programs, next to outside references:
#   - MD5 throughput of the installer's digest (bench/md5_file) beside md5sum and
#     openssl md5, on 64 MiB and 512 MiB files held in memory (page cache);
#   - saving and loading the 182 key-binding values of Prefs.cfg beside 182 calls
#     of the Windows profile functions, in one process under Wine;
#   - fleetcli ini get/set on files of 4 KiB to 16 MiB: time per byte and peak
#     memory against the file's size;
#   - the key and preference commands on a Prefs.cfg of 25 and 100 MiB: time
#     per byte (linear when the two columns agree) and peak memory;
#   - payload show and set on an aircraft.cfg of 100 MiB, its weight section
#     in the middle or at the end: time per byte and peak memory;
#   - the sizes of the three Windows programs.
# A benchmark, not a test: it prints figures and passes no judgement.
#   bench/run.sh [ROUNDS]      (builds the linux and windows presets first)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}

tools/install-deps.sh
cmake --preset linux >/dev/null && cmake --build --preset linux --target md5_file fleetcli >/dev/null
cmake --preset windows >/dev/null && cmake --build --preset windows >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/fleet-bench.XXXXXX")
[ -d /dev/shm ] && [ -w /dev/shm ] && work=$(mktemp -d /dev/shm/fleet-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

now_ns() { date +%s%N; }
# median_ms CMD...: the median wall time of ROUNDS runs, in milliseconds.
median_ms() {
  local times=() start
  for ((i = 0; i < rounds; i++)); do
    start=$(now_ns)
    "$@" >/dev/null 2>&1 || true
    times+=($(( ($(now_ns) - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}
# median_cpu_ms CMD...: the median processor time (user + system) of ROUNDS
# runs, in milliseconds; steadier than wall time on a busy machine.
median_cpu_ms() {
  local times=()
  for ((i = 0; i < rounds; i++)); do
    times+=($(/usr/bin/time -f '%U %S' "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%d", ($1 + $2) * 1000}'))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", b / a}'; }

echo "== MD5 throughput (MiB per second of processor time; ratio = our speed / theirs)"
printf '%-8s %10s %10s %10s %12s %12s\n' size ours md5sum openssl vs-md5sum vs-openssl
for mib in 64 512; do
  file="$work/data-$mib"
  head -c $((mib * 1048576)) /dev/urandom >"$file"
  cat "$file" >/dev/null
  # Small files are hashed several times in one run, so that each run takes
  # long enough for the clock's resolution.
  copies=$((1024 / mib)); [ "$copies" -lt 1 ] && copies=1
  files=(); for ((c = 0; c < copies; c++)); do files+=("$file"); done
  ours=$(median_cpu_ms build/linux/bench/md5_file "${files[@]}")
  sum=$(median_cpu_ms md5sum "${files[@]}")
  ssl=$(median_cpu_ms openssl md5 "${files[@]}")
  speed() { awk -v mib="$((mib * copies))" -v ms="$1" 'BEGIN {printf "%.0f", mib * 1000 / ms}'; }
  printf '%-8s %10s %10s %10s %12s %12s\n' "${mib}MiB" "$(speed "$ours")" "$(speed "$sum")" "$(speed "$ssl")" \
    "$(ratio "$ours" "$sum")" "$(ratio "$ours" "$ssl")"
  rm -f "$file"
done

echo
echo "== Key bindings of Prefs.cfg under Wine (median microseconds; ratio = API time / ours)"
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
timeout 300 wineboot -i >/dev/null 2>&1
win_work="Z:$(printf '%s' "$work" | tr '/' '\\')"
mapfile -t figures < <(wine build/windows/bench/profile_api_bench.exe "$win_work" $((rounds * 10)) 2>/dev/null | tr -d '\r')
declare -A f
for line in "${figures[@]}"; do f[${line%% *}]=${line#* }; done
printf '%-6s %12s %14s %8s\n' "" ours "182 API calls" ratio
printf '%-6s %12s %14s %8s\n' save "${f[save_ours_us]}" "${f[save_api_us]}" "$(ratio "${f[save_ours_us]}" "${f[save_api_us]}")"
printf '%-6s %12s %14s %8s\n' load "${f[load_ours_us]}" "${f[load_api_us]}" "$(ratio "${f[load_ours_us]}" "${f[load_api_us]}")"

echo
echo "== fleetcli ini get / set (ns per byte of the file; peak memory / file size)"
printf '%-8s %10s %10s %10s %10s\n' size get-ns/B set-ns/B get-mem set-mem
declare -A get_call set_call
for kib in 4 64 1024 16384; do
  file="$work/big.cfg"
  awk -v target=$((kib * 1024)) 'BEGIN {
    n = 0; bytes = 0
    while (bytes < target) {
      line = sprintf("[Section%06d]\r\n", n); printf "%s", line; bytes += length(line)
      for (k = 0; k < 8 && bytes < target; k++) { line = sprintf("key%d=value %d of section %d\r\n", k, k, n); printf "%s", line; bytes += length(line) }
      n++
    }
  }' >"$file"
  size=$(stat -c %s "$file")
  # Small files: each timed run calls the command REPS times, so that the
  # time per call stands well above the clock's resolution and the noise of
  # starting a process. The get reads a key of the last complete section:
  # the whole file is searched.
  reps=$((16384 / kib)); [ "$reps" -gt 100 ] && reps=100
  last=$(grep -a '^\[' "$file" | tail -2 | head -1 | tr -d '[]\r')
  repeated() { for ((r = 0; r < reps; r++)); do "$@"; done; }
  get_ms=$(median_ms repeated build/linux/cli/fleetcli ini get "$file" "$last" key7)
  set_ms=$(median_ms repeated build/linux/cli/fleetcli ini set "$file" Section000000 key0=changed)
  base_ms=$(median_ms repeated build/linux/cli/fleetcli --version)
  per_byte() { awk -v ms="$1" -v base="$base_ms" -v size="$size" -v reps="$reps" 'BEGIN {d = (ms - base) / reps; if (d < 0) d = 0; printf "%.1f", d * 1e6 / size}'; }
  peak() { { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -1; }
  get_kb=$(peak build/linux/cli/fleetcli ini get "$file" "$last" key7)
  set_kb=$(peak build/linux/cli/fleetcli ini set "$file" Section000000 key0=changed)
  base_kb=$(peak build/linux/cli/fleetcli --version)
  # Peak memory is counted in pages and varies by some hundred KiB from run
  # to run: below 1 MiB the ratio says nothing.
  mem() { awk -v kb="$1" -v base="$base_kb" -v size="$size" 'BEGIN {if (size < 1048576) print "-"; else printf "%.2fx", (kb - base) * 1024 / size}'; }
  printf '%-8s %10s %10s %10s %10s\n' "${kib}KiB" "$(per_byte "$get_ms")" "$(per_byte "$set_ms")" "$(mem "$get_kb")" "$(mem "$set_kb")"
  # Milliseconds per call beyond starting the program, for the slope below.
  get_call[$kib]=$(awk -v ms="$get_ms" -v base="$base_ms" -v reps="$reps" 'BEGIN {print (ms - base) / reps}')
  set_call[$kib]=$(awk -v ms="$set_ms" -v base="$base_ms" -v reps="$reps" 'BEGIN {print (ms - base) / reps}')
done
# On small files the fixed cost of a call (opening, locking, syncing the
# folder) outweighs the bytes; the slope from 1 MiB to 16 MiB is the cost of
# each further byte.
slope() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", (b - a) * 1e6 / (15 * 1048576)}'; }
printf '%-8s %10s %10s\n' "slope" "$(slope "${get_call[1024]}" "${get_call[16384]}")" "$(slope "${set_call[1024]}" "${set_call[16384]}")"

echo
echo "== A large Prefs.cfg: the key and preference commands (ns per byte; peak memory / file size)"
# Prefs.cfg grown by other sections (thousands of them, as a file that other
# tools have written into for years), with the add-on's "Common" and "Keys"
# at its end: every load reads past all of it.
printf '%-14s %10s %10s %10s %10s\n' command 25MiB-ns/B 100MiB-ns/B 25MiB-mem 100MiB-mem
declare -A big_ms big_kb
big_root="$work/sim"
big_prefs="$big_root/Tessary/Vantor/Prefs.cfg"
mkdir -p "$(dirname "$big_prefs")"
big_commands=("keys list" "keys set" "prefs show" "prefs set" "ini get")
# big_args COMMAND: the arguments of fleetcli for COMMAND, in "args".
big_args() {
  case $1 in
    "keys list") args=(keys list --root "$big_root") ;;
    "keys set") args=(keys set 0 --root "$big_root" --key-code 65) ;;
    "prefs show") args=(prefs show --root "$big_root") ;;
    "prefs set") args=(prefs set --root "$big_root" PanelVolume=50) ;;
    "ini get") args=(ini get "$big_prefs" Common UnitSystem) ;;
  esac
}
for mib in 25 100; do
  awk -v target=$((mib * 1048576)) 'BEGIN {
    n = 0; bytes = 0
    while (bytes < target) {
      line = sprintf("[Other%07d]\r\n", n); printf "%s", line; bytes += length(line)
      for (k = 0; k < 8; k++) { line = sprintf("key%d=value %d of section %d\r\n", k, k, n); printf "%s", line; bytes += length(line) }
      n++
    }
    printf "[Common]\r\nUnitSystem=0\r\nPanelVolume=80\r\n[Keys]\r\nKey0=65\r\n"
  }' >"$big_prefs"
  size=$(stat -c %s "$big_prefs")
  for command in "${big_commands[@]}"; do
    big_args "$command"
    ms=$(median_ms build/linux/cli/fleetcli "${args[@]}")
    kb=$({ /usr/bin/time -f %M build/linux/cli/fleetcli "${args[@]}" 2>&1 >/dev/null || true; } | tail -1)
    big_ms["$command/$mib"]=$(awk -v ms="$ms" -v size="$size" 'BEGIN {printf "%.1f", ms * 1e6 / size}')
    big_kb["$command/$mib"]=$(awk -v kb="$kb" -v size="$size" 'BEGIN {printf "%.2fx", kb * 1024 / size}')
  done
done
for command in "${big_commands[@]}"; do
  printf '%-14s %10s %10s %10s %10s\n' "$command" "${big_ms[$command/25]}" "${big_ms[$command/100]}" \
    "${big_kb[$command/25]}" "${big_kb[$command/100]}"
done
rm -rf "$big_root"

echo
echo "== A large aircraft.cfg: payload show and set (ns per byte; peak memory / file size)"
# An aircraft.cfg of 100 MiB (some 400,000 sections, as a file that has
# gathered liveries and tools' notes for years), the [WEIGHT_AND_BALANCE] section
# in its middle or at its end: a payload command reads that section alone,
# and a set rewrites the file around its four station lines.
printf '%-14s %10s %10s %10s %10s\n' command middle-ns/B end-ns/B middle-mem end-mem
declare -A cfg_ms cfg_kb
cfg_root="$work/sim-cfg"
cfg_file="$cfg_root/Aircraft/Tessary Zel A320/Aircraft.cfg"
mkdir -p "$(dirname "$cfg_file")"
cfg_commands=("payload show" "payload set")
# cfg_args COMMAND [BUSINESS]: the arguments of fleetcli for COMMAND, in
# "args". Each timed set changes the business class (1, 2, 1...) so that every
# run writes the file anew; the set whose memory is measured loads 3.
cfg_business=1
cfg_args() {
  case $1 in
    "payload show") args=(payload show --root "$cfg_root" --aircraft A320) ;;
    "payload set") args=(payload set --root "$cfg_root" --aircraft A320 --business "${2:-3}") ;;
  esac
}
payload_set_next() {
  cfg_business=$((3 - cfg_business))
  cfg_args "payload set" "$cfg_business"
  build/linux/cli/fleetcli "${args[@]}"
}
for where in middle end; do
  awk -v target=$((100 * 1048576)) -v where="$where" '
    function weights() {
      printf "[WEIGHT_AND_BALANCE]\r\nempty_weight=93500\r\n"
      printf "station_load.4=\"1322,   26.0, 0.0, 0.0, First\"\r\nstation_load.5=\"16369,  0.0, 0.0, 0.0, Coach\"\r\n"
      printf "station_load.2=\"3558,   16.0, 0.0, 0.0, Baggage\"\r\nstation_load.3=\"4697,   0.0, 0.0, 0.0, Cargo\"\r\n"
    }
    BEGIN {
      half = where == "middle" ? target / 2 : target
      n = 0; bytes = 0; placed = 0
      while (bytes < target) {
        if (!placed && bytes >= half) { weights(); placed = 1 }
        line = sprintf("[fltsim.%d]\r\n", n); printf "%s", line; bytes += length(line)
        for (k = 0; k < 8; k++) { line = sprintf("key%d=value %d of section %d\r\n", k, k, n); printf "%s", line; bytes += length(line) }
        n++
      }
      if (!placed) weights()
    }' >"$cfg_file"
  size=$(stat -c %s "$cfg_file")
  for command in "${cfg_commands[@]}"; do
    cfg_args "$command"
    if [ "$command" = "payload set" ]; then
      ms=$(median_ms payload_set_next)
    else
      ms=$(median_ms build/linux/cli/fleetcli "${args[@]}")
    fi
    kb=$({ /usr/bin/time -f %M build/linux/cli/fleetcli "${args[@]}" 2>&1 >/dev/null || true; } | tail -1)
    cfg_ms["$command/$where"]=$(awk -v ms="$ms" -v size="$size" 'BEGIN {printf "%.1f", ms * 1e6 / size}')
    cfg_kb["$command/$where"]=$(awk -v kb="$kb" -v size="$size" 'BEGIN {printf "%.2fx", kb * 1024 / size}')
  done
done
for command in "${cfg_commands[@]}"; do
  printf '%-14s %10s %10s %10s %10s\n' "$command" "${cfg_ms[$command/middle]}" "${cfg_ms[$command/end]}" \
    "${cfg_kb[$command/middle]}" "${cfg_kb[$command/end]}"
done
rm -rf "$cfg_root"

echo
echo "== Windows programs (release build, bytes)"
for exe in fleetpanel/shell/fleetpanel.exe gaugepatcher/gaugepatcher.exe cli/fleetcli.exe; do
  printf '%-16s %10s  (%.2f MiB)\n' "$(basename "$exe")" "$(stat -c %s "build/windows/$exe")" \
    "$(awk -v b="$(stat -c %s "build/windows/$exe")" 'BEGIN {print b / 1048576}')"
done
