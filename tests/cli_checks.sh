# Checks shared by the command-line test scripts that run one fleetcli
# command and look at what it printed. The script sets OUT (standard output),
# ERR (standard error) and RC (exit status) after each run, then checks them;
# passes and failures are counted.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/cli_checks.sh"

failures=0
passes=0

ok() { passes=$((passes + 1)); }
bad() {
  failures=$((failures + 1))
  echo "FAIL: $*"
  echo "  stdout: ${OUT//$'\n'/$'\n  stdout: '}"
  echo "  stderr: $ERR (exit $RC)"
}

expect_rc() { if [[ $RC -eq $1 ]]; then ok; else bad "exit code $RC, expected $1"; fi; }
expect_no_line() { if grep -qF -- "$1" <<<"$OUT"; then bad "unexpected \"$1\""; else ok; fi; }
# expect_json KEY VALUE: the JSON output has "KEY": VALUE.
expect_json() {
  if grep -qE "^ *\"$1\": $2,?\$" <<<"$OUT"; then ok; else bad "JSON $1 is not $2"; fi
}
