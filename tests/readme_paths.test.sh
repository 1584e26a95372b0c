#!/usr/bin/env bash
# README.md says where a build puts the Windows programs: every program path
# it names below build/windows or build/windows32 is one the build makes, and
# it names the two programs a user installs.
set -u
SRC=${FLEET_SOURCE_DIR:?}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

paths=$(grep -o 'build/windows[0-9]*/[A-Za-z0-9_./-]*\.exe' "$SRC/README.md" | sort -u)
for exe in fleetpanel.exe gaugepatcher.exe; do
  printf '%s\n' "$paths" | grep -q "/$exe\$" || fail "README.md names no path of $exe in a build folder"
done
if [ -z "${FLEET_WINDOWS_BIN:-}" ] || [ ! -d "$FLEET_WINDOWS_BIN" ]; then
  echo "readme_paths: $failures failure(s); the paths were not checked against a Windows build (none)"
  [ "$failures" -eq 0 ] || exit 1
  exit 77
fi
for path in $paths; do
  # Paths below build/windows are checked in the Windows build at hand.
  case $path in
    build/windows/*) [ -f "$FLEET_WINDOWS_BIN/${path#build/windows/}" ] || fail "README.md names $path, which the build does not make" ;;
  esac
done
echo "readme_paths: $failures failure(s)"
[ "$failures" -eq 0 ]
