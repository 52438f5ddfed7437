#!/usr/bin/env bash
# The reach walk: builds the release client, starts devserver with the gallery's world
# and, headless, logs in and taps every control a player sees from the town,
# breadth first (scripts/reach.input, the input step walk-pages); then the same
# walk in the plain world a new player meets (devserver --world alone, as
# scripts/run.sh starts it; scripts/reach-plain.input), whose report is
# build/reach/plain/report.txt. Writes build/reach/report.txt, one line per
# page-table slot:
#   SLOT taps PATH        the first taps that showed the page (PAGE:CONTROL,
#                         PAGE:LIST#ROW, PAGE@X,Y for a drawn icon, object:ID,
#                         player:ID for another player in the town,
#                         back for the device's back key;
#                         "start-up:" for the login's own taps, "town:" for
#                         the taps of scripts/reach.input in the town before
#                         the walk: the activity list's rows)
#   SLOT event WHICH      shown by itself after a push of the walk's world
#                         (scripts/reach.known)
#   SLOT script WHO       opened only by code (scripts/reach.known)
#   SLOT not-reached
# then the findings of the page checks the walk makes on each page state its
# taps first reach, a line of counts and the problems (scripts/reach-report.sh:
# a slot whose kind is not the one scripts/reach.expect keeps, a known line of
# a slot reached by taps, an event the world does not play, a finding no known
# line explains, a silent tap no known line explains: one that sent the server
# a request and, once answered, changed nothing a player sees). The plain
# world's report lists its slots as its taps reached them, its findings and
# silent taps; those no known line (scripts/reach.known and, for it alone,
# scripts/reach-plain.known) explains are its problems. Exits 1 on a
# problem of either or when the client fails. VEIL_BUILD_DIR names another build tree to use (no build then);
# VEIL_REACH_OUT another output folder.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/headless.sh
headless_build

out=${VEIL_REACH_OUT:-build/reach}
rm -rf "$out"
mkdir -p "$out"

# The page gallery's sample world (without its gallery-only end), the features a
# grown role has unlocked, and the walk's own additions (scripts/reach.world).
{
  sed -e '/^# Below: the gallery alone/,$d' -e '/^#/d' scripts/gallery.world
  sed -e '/^#/d' scripts/reach.world
} >"$out/world.txt"
headless_devserver "$out" $(cat "$out/world.txt")
# Most of the walk's frames are sketched: the rasteriser's threads would only wait.
LP_NUM_THREADS=0 headless_client "$out" 400000 scripts/reach.input

# The report: one line per slot of the page table, the page checks' findings,
# the counts and the problems (scripts/reach-report.sh).
report="$out/report.txt"
report_status=0
bash scripts/reach-report.sh "$out/client.log" "$report" "$out/world.txt" || report_status=$?
[ "$status" -eq 0 ] || echo "the client ended with status $status: $out/client.log" >&2
first_status=$status
kill "$headless_devpid" 2>/dev/null || true
wait "$headless_devpid" 2>/dev/null || true
rm -rf "$headless_writable"

# The plain world.
plain="$out/plain"
mkdir -p "$plain"
echo --world >"$plain/world.txt"
headless_devserver "$plain" --world
LP_NUM_THREADS=0 headless_client "$plain" 400000 scripts/reach-plain.input
plain_status=0
cat scripts/reach.known scripts/reach-plain.known >"$plain/known.txt"
VEIL_REACH_PLAIN=1 VEIL_REACH_KNOWN="$plain/known.txt" \
  bash scripts/reach-report.sh "$plain/client.log" "$plain/report.txt" "$plain/world.txt" || plain_status=$?
[ "$status" -eq 0 ] || echo "the client ended with status $status in the plain world: $plain/client.log" >&2

echo "gallery world: $(grep '^slots ' "$report")"
echo "plain world: $(grep '^slots ' "$plain/report.txt")"
echo "$report $plain/report.txt"
[ "$first_status" -eq 0 ] && [ "$report_status" -eq 0 ] && [ "$status" -eq 0 ] && [ "$plain_status" -eq 0 ]
