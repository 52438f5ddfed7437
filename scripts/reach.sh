#!/usr/bin/env bash
# The reach walk: builds the release client, starts a plain `devserver --world`
# and, headless, logs in and taps every control a player sees from the town,
# breadth first (scripts/reach.input, the input step walk-pages). Writes
# build/reach/report.txt, one line per page-table slot:
#   SLOT taps PATH        the first taps that showed the page (PAGE:CONTROL,
#                         PAGE:LIST#ROW, PAGE@X,Y for a drawn icon, object:ID;
#                         "start-up:" for the login's own taps)
#   SLOT event WHICH      shown after a server push (scripts/reach.known)
#   SLOT script WHO       opened only by code (scripts/reach.known)
#   SLOT not-reached
# and a last line of counts. Exits 1 when a slot is not reached or the client
# fails. VEIL_BUILD_DIR names another build tree to use (no build then);
# VEIL_REACH_OUT another output folder.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${VEIL_BUILD_DIR:-}
if [ -z "$build" ]; then
  bash scripts/setup.sh
  build=build/release
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/veilclient/ccache}
  export CCACHE_BASEDIR=$PWD
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEIL_TESTS=OFF -DVEIL_BENCH=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target veilclient devserver
fi

out=${VEIL_REACH_OUT:-build/reach}
rm -rf "$out"
mkdir -p "$out"

devlog="$out/devserver.log"
: >"$devlog"
writable=$(mktemp -d)
"$build/tools/devserver/devserver" --world --login-port 0 --game-port 0 >"$devlog" 2>&1 &
devpid=$!
trap 'kill "$devpid" 2>/dev/null; rm -rf "$writable"' EXIT
for _ in $(seq 100); do
  grep -q '^devserver login ' "$devlog" && break
  sleep 0.1
done
http=$(sed -n 's/^devserver login .* http \([^ ]*\)$/\1/p' "$devlog")
[ -n "$http" ] || { echo "devserver did not start" >&2; exit 1; }

export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null XDG_DATA_HOME="$writable"
status=0
"$build/linux/veilclient" --assets "$PWD/assets" --server-list "http://$http/serverlist.xml" \
  --account-service "http://$http" --channel-token dev-channel-token --width 960 --height 640 \
  --fixed-step --sketch-frames --frames 400000 --input-script scripts/reach.input \
  --screenshot "$(cd "$out" && pwd)/last.png" \
  >"$out/client.log" 2>&1 || status=$?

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
