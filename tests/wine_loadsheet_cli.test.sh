#!/bin/bash
# The Windows build of fleetcli prints the same loadsheet and balance: runs
# the checks of loadsheet_cli.test.sh on fleetcli.exe under Wine, in a Wine
# prefix of its own. Skips without a Windows build or without Wine.
set -u

source "${FLEET_SOURCE_DIR:?}/tools/wine-common.sh"
wine_fleetcli_or_skip
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1; rm -rf "$work"' EXIT
wine_boot_prefix "$work/wineboot.log" || { echo "FAIL: wineboot"; exit 1; }
FLEETCLI="$exe" FLEET_RUNNER=wine bash "$(dirname "${BASH_SOURCE[0]}")/loadsheet_cli.test.sh"
