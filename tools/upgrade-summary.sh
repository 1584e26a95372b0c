#!/usr/bin/env bash
# Prints a short summary of an upgrade run from its lines (the install log,
# or the output of "fleetcli gauges upgrade"): the gauges upgraded, already
# upgraded, skipped and failed, and the backups made.
#
#   tools/upgrade-summary.sh LOG
set -euo pipefail
log=${1:?usage: upgrade-summary.sh LOG}
count() { tr -d '\r' <"$log" | grep -c -- "$1" || true; }
done_now=$(count ' successfully upgraded in v2\.$')
already=$(count '^Upgrade v2 already installed\.$')
echo "  gauges upgraded:              $((done_now - already))"
echo "  already Upgrade v2:           $already"
echo "  not installed (skipped):      $(count ' gauge not installed, skipping$')"
echo "  failed:                       $(count '^Fatal error for ')"
echo "  gauges backed up (.upg1):     $(count '^Copying .* to .*\.upg1$')"
echo "  aircraft.cfg backed up:       $(count '^Creating a backup copy of the aircraft\.cfg file')"
echo "  aircraft.cfg keys added:      $(count '^Aircraft updated (ADF2 added)\.$')"
