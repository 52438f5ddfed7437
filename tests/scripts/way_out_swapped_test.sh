#!/usr/bin/env bash
# The way-out run (scripts/way-out.sh) proves the end each line names: the
# invitation duel won by play passes as "won", and the same won fight played
# by the input of a lost one fails its line (the server's result and the page
# shown are the win's) and the run. $1: the build tree with veilclient and
# devserver.
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?build tree}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
W=tests/fixtures/way-out
won="--world --duel-invite --duel-opponent-hp 100"
cat >"$work/cases" <<CASES
1112 won $W/login.input+$W/invite.input+$W/invite-won.input $won
1112 lost $W/login.input+$W/invite.input+$W/invite-lost.input $won
CASES
cd "$here"
VEIL_BUILD_DIR=$build VEIL_WAYOUT_OUT=$work/out VEIL_WAYOUT_CASES=$work/cases VEIL_WAYOUT_JOBS=2 \
  bash scripts/way-out.sh >"$work/run.txt" 2>&1
status=$?
cat "$work/run.txt"
failed=0
[ "$status" -ne 0 ] || { echo "FAIL: the run passed a won fight scripted as lost"; failed=1; }
grep -qE '^1112 won back-by ' "$work/out/report.txt" || { echo "FAIL: the won fight is not proven won"; failed=1; }
grep -qE '^1112 lost (unproven|disproved) ' "$work/out/report.txt" ||
  { echo "FAIL: the won fight scripted as lost is not refused"; failed=1; }
exit $failed
