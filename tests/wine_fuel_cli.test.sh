#!/bin/bash
# The Windows build of fleetcli gives the fuel planner's numbers too: runs the
# checks of fuel_cli.test.sh on fleetcli.exe under Wine. Skips when
# FLEET_WINDOWS_BIN (the Windows build folder) is unset or Wine is missing.
set -u

if [[ -z "${FLEET_WINDOWS_BIN:-}" ]]; then
  echo "skipped: FLEET_WINDOWS_BIN is not set"
  exit 77
fi
wine=$(command -v wine64 || command -v wine) || {
  echo "skipped: wine is not installed"
  exit 77
}

exe=""
for candidate in "$FLEET_WINDOWS_BIN/fleetcli.exe" "$FLEET_WINDOWS_BIN/cli/fleetcli.exe"; do
  if [[ -f $candidate ]]; then
    exe=$candidate
    break
  fi
done
if [[ -z $exe ]]; then
  echo "FAIL: no fleetcli.exe in $FLEET_WINDOWS_BIN or $FLEET_WINDOWS_BIN/cli"
  exit 1
fi

export WINEDEBUG="${WINEDEBUG:--all}"
FLEETCLI="$exe" FLEET_RUNNER="$wine" exec bash "$(dirname "${BASH_SOURCE[0]}")/fuel_cli.test.sh"
