#!/usr/bin/env bash
# The reach walk: builds the release client, starts devserver with the gallery's world
# and, headless, logs in and taps every control a player sees from the town,
# breadth first (scripts/reach.input, the input step walk-pages). Writes
# build/reach/report.txt, one line per page-table slot:
#   SLOT taps PATH        the first taps that showed the page (PAGE:CONTROL,
#                         PAGE:LIST#ROW, PAGE@X,Y for a drawn icon, object:ID,
#                         player:ID for another player in the town,
#                         back for the device's back key;
#                         "start-up:" for the login's own taps, "town:" for
#                         the taps of scripts/reach.input in the town before
#                         the walk: the activity list's rows)
#   SLOT event WHICH      shown after a server push (scripts/reach.known)
#   SLOT script WHO       opened only by code (scripts/reach.known)
#   SLOT not-reached
# and a last line of counts. Exits 1 when a slot is not reached or the client
# fails. VEIL_BUILD_DIR names another build tree to use (no build then);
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
headless_devserver "$out" $(sed -e '/^# Below: the gallery alone/,$d' -e '/^#/d' scripts/gallery.world) \
  $(sed -e '/^#/d' scripts/reach.world)
# Most of the walk's frames are sketched: the rasteriser's threads would only wait.
LP_NUM_THREADS=0 headless_client "$out" 400000 scripts/reach.input

# One line per slot of the page table, in slot order.
report="$out/report.txt"
: >"$report"
for slot in $(grep -o 'X([0-9]*,' Classes/interface/framework/PageList.h | tr -dc '0-9\n' | sort -n); do
  path=$(sed -n "s/^reach $slot \(.*\)$/\1/p" "$out/client.log" | head -1)
  known=$(sed -n "s/^$slot \(\(event\|script\) .*\)$/\1/p" scripts/reach.known | head -1)
  if [ -n "$path" ]; then
    echo "$slot taps $path"
  elif [ -n "$known" ]; then
    echo "$slot $known"
  else
    echo "$slot not-reached"
  fi
done >>"$report"
count() { grep -c "^[0-9]* $1" "$report" || true; }
echo "slots $(wc -l <"$report") taps $(count taps) event $(count event) script $(count script) not-reached $(count not-reached)" >>"$report"
[ "$status" -eq 0 ] || echo "the client ended with status $status: $out/client.log" >&2
tail -1 "$report"
echo "$report"
[ "$status" -eq 0 ] && [ "$(count not-reached)" -eq 0 ]
