#!/usr/bin/env bash
# Makes the release for pilots: one zip per architecture,
#   dist/Vantor-<version>-win64.zip and dist/Vantor-<version>-win32.zip,
# each holding fleetpanel.exe, gaugepatcher.exe, fleetcli.exe, the user guide
# (with the screenshots the real-window tests took), the licence and the list
# of changes. The version is the build's one (project VERSION in CMakeLists.txt).
#
#   tools/make-release.sh                 build both Windows presets, then pack
#   tools/make-release.sh --no-build --bin64 DIR --bin32 DIR --shots DIR --out DIR
#                                         pack programs already built (the test)
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD

build=1
bin64=$src/build/windows
bin32=$src/build/windows32
shots=$src/build/linux/wine-screenshots
out=$src/dist
while [ $# -gt 0 ]; do
  case $1 in
    --no-build) build=0 ;;
    --bin64) bin64=$2; shift ;;
    --bin32) bin32=$2; shift ;;
    --shots) shots=$2; shift ;;
    --out) out=$2; shift ;;
    *) echo "usage: $0 [--no-build] [--bin64 DIR] [--bin32 DIR] [--shots DIR] [--out DIR]" >&2; exit 2 ;;
  esac
  shift
done

out=$(realpath -m "$out")

version=$(sed -n 's/^project([A-Za-z_]* VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "make-release: no version in CMakeLists.txt" >&2; exit 1; }

programs=(fleetpanel.exe gaugepatcher.exe fleetcli.exe)
# The screenshots the user guide shows, as the Wine tests name them.
guide_shots=(fleetpanel-main-menu.png fleetpanel-aircraft-selector.png loadmanager-a320.png
  loadmanager-saved-notice.png fuel-planner-worked-example.png configuration.png key-config-opened.png
  key-assignment-shift-f5.png key-assignment-taken.png installer-before-start.png installer-end.png installer-end-with-failure.png
  installer-nothing-found.png configurator-about.png configurator-protected-folder.png
  configurator-virtualstore-notice.png balance-chart-100.png loadsheet-loadmanager-over-mzfw.png
  loadsheet-window-header.png load-to-a320.png)

# Runs COMMAND with its output hidden (in LOG), saying every 30 seconds that
# WHAT is still going on, so the long steps never leave the terminal silent.
# Returns COMMAND's status.   with_progress WHAT LOG COMMAND [ARGS...]
with_progress() {
  local what=$1 log=$2
  shift 2
  local started=$SECONDS
  "$@" >"$log" 2>&1 &
  local pid=$! waited=0
  while kill -0 "$pid" 2>/dev/null; do
    # wait on the ticker: the command's end cuts the 30 seconds short.
    sleep 1
    waited=$((waited + 1))
    if [ $((waited % 30)) -eq 0 ] && kill -0 "$pid" 2>/dev/null; then
      echo "  ... $what ($((SECONDS - started)) s so far)"
    fi
  done
  wait "$pid"
}

if [ "$build" = 1 ]; then
  mkdir -p build
  # Two runs at once would build into the same folders and share the Wine
  # prefix of the screenshots: the second one stops at once.
  exec 9>build/release.lock
  flock -n 9 || { echo "make-release: another release is being made in this folder; wait for it to end" >&2; exit 1; }
  for preset in windows windows32; do
    echo "Building the $preset programs..."
    cmake --preset "$preset" >/dev/null
    with_progress "building the $preset programs" "build/release-$preset.log" cmake --build --preset "$preset" ||
      { echo "make-release: the $preset build failed; see build/release-$preset.log" >&2; exit 1; }
  done
  missing=()
  for shot in "${guide_shots[@]}"; do [ -f "$shots/$shot" ] || missing+=("$shot"); done
  if [ ${#missing[@]} -gt 0 ]; then
    # The guide's pictures are the real windows: the Wine tests take them,
    # one after the other, each in a copy of one Wine prefix made for them
    # (tests/wine/lib.sh), in a work folder that is removed afterwards: only
    # the screenshots stay.
    echo "Taking the screenshots of the user guide (real-window tests under Wine)..."
    cmake --preset linux -DFLEET_WINDOWS_BIN="$src/build/windows" >/dev/null
    with_progress "building the Linux programs and tests" build/release-linux.log cmake --build --preset linux ||
      { echo "make-release: the Linux build failed; see build/release-linux.log" >&2; exit 1; }
    work=$src/build/release-screenshots
    rm -rf "$work"
    (
      export FLEET_SOURCE_DIR=$src
      source tests/wine/lib.sh
      echo "  making the Wine prefix the tests share..."
      wine_make_base_prefix "$work/prefix-win64"
    ) || { echo "make-release: could not make a Wine prefix (see $work/prefix-win64.wineboot.log)" >&2; exit 1; }
    # ctest names each test as it ends; the ticker covers the minutes between.
    : >build/release-screenshots.log
    FLEET_WINE_BASE_PREFIX=$work/prefix-win64 FLEET_WINE_WORK_ROOT=$work/tests \
      with_progress "taking the screenshots" build/release-screenshots.log \
      ctest --preset linux -R 'script\.wine_(fleetpanel|loadmanager|load_to|fuel_planner|balance_chart|loadsheet|configuration|installer|start_and_rights)$' &
    tests=$!
    tail -n +1 -f build/release-screenshots.log --pid "$tests" 2>/dev/null |
      grep --line-buffered -E '^ *[0-9]+/[0-9]+ Test' | sed -u 's/^ */  /' &
    wait "$tests" || echo "  (some real-window tests failed; build/release-screenshots.log says which)"
    wait
    # The key assignment run has failed on a copied prefix (cause not found)
    # and not on a prefix of its own: it boots one, in the same work folder.
    FLEET_WINE_WORK_ROOT=$work/tests with_progress "taking the key assignment screenshots" build/release-keys.log \
      ctest --preset linux -R 'script\.wine_key_config$' ||
      echo "  (the key assignment run failed; build/release-keys.log says why)"
    WINEPREFIX=$work/prefix-win64 wineserver -k >/dev/null 2>&1 || true
    rm -rf "$work"
  fi
fi

find_exe() { find "$1" -name "$2" -type f -print -quit 2>/dev/null; }

for shot in "${guide_shots[@]}"; do
  [ -f "$shots/$shot" ] || { echo "make-release: screenshot $shot is missing in $shots (run ./test.sh)" >&2; exit 1; }
done

# Plain text for Windows: CRLF line ends, so that Notepad shows the lines.
crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }

mkdir -p "$out"
for arch in win64 win32; do
  bin=$bin64
  [ "$arch" = win32 ] && bin=$bin32
  name="Vantor-$version-$arch"
  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' EXIT
  mkdir -p "$stage/$name/guide"
  for exe in "${programs[@]}"; do
    path=$(find_exe "$bin" "$exe")
    [ -n "$path" ] || { echo "make-release: $exe is not in $bin (build the Windows presets)" >&2; exit 1; }
    cp "$path" "$stage/$name/$exe"
  done
  sed "s/@VERSION@/$version/g" docs/user-guide.html >"$stage/$name/User guide.html"
  for shot in "${guide_shots[@]}"; do cp "$shots/$shot" "$stage/$name/guide/$shot"; done
  crlf LICENSE.txt "$stage/$name/LICENSE.txt"
  crlf CHANGES.txt "$stage/$name/CHANGES.txt"
  zip_path="$out/$name.zip"
  rm -f "$zip_path"
  (cd "$stage" && TZ=UTC zip -X -q -r "$zip_path" "$name")
  rm -rf "$stage"
  trap - EXIT
  echo "$zip_path"
done
