#!/usr/bin/env bash
# The soak run: the release client, headless in fixed-step frames, plays
# scripts/soak.input round after round against devserver's sample world with
# fights and seeded faults (--chaos) for MINUTES minutes (default 60). The
# client appends a line of live counts to build/soak/stats.csv once a minute
# and writes its role's record at the end; devserver's own record is asked for
# over its HTTP side. scripts/soak-report.py then writes the slope table, the
# plot build/soak/soak.png and the one-line verdict; the status is 0 when it
# passes.
#   scripts/soak.sh [--build DIR] [--out DIR] [--no-slopes] [--sketch-frames] [--real-time] [MINUTES]
# --build DIR takes the programs of that build tree as they are (the CI run
# passes the test build); --no-slopes checks the reconnections, the final
# state and the log, not the counts (a short run has no flat part);
# --sketch-frames has the client fill one pixel of the frames it does not read
# (every GL call still made), as the test runs do; --real-time has the client
# keep its own pace of 30 frames a second on the wall clock instead of fixed
# steps drawn as fast as they come (the rounds last as long, the machine is
# left more time).
# VEIL_SOAK_SEED sets the fault seed (default 87).
set -euo pipefail
cd "$(dirname "$0")/.."

main() {

build=""
out=build/soak
slopes=(--slopes)
sketch=()
step=(--fixed-step)
minutes=60
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --no-slopes) slopes=(); shift ;;
    --sketch-frames) sketch=(--sketch-frames); shift ;;
    --real-time) step=(); shift ;;
    [0-9]*) minutes=$1; shift ;;
    *) echo "usage: scripts/soak.sh [--build DIR] [--out DIR] [--no-slopes] [--sketch-frames] [--real-time] [MINUTES]" >&2; exit 2 ;;
  esac
done
[[ "$minutes" =~ ^[1-9][0-9]{0,3}$ ]] || { echo "soak: MINUTES must be 1-9999" >&2; exit 2; }

if [ -z "$build" ]; then
  source scripts/headless.sh
  VEIL_BUILD_DIR="" headless_build roletool
fi
for p in linux/veilclient tools/devserver/devserver tools/roletool/roletool; do
  [ -x "$build/$p" ] || { echo "soak: no $build/$p" >&2; exit 2; }
done

rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
writable=$(mktemp -d)
devpid=""
clientpid=""
# The logs stay in $out whatever ends the run; the programs started here end
# with it.
cleanup() {
  [ -z "$clientpid" ] || kill "$clientpid" 2>/dev/null || true
  [ -z "$devpid" ] || kill "$devpid" 2>/dev/null || true
  rm -rf "$writable"
}
trap cleanup EXIT
trap 'echo "soak: stopped by a signal; logs in $out" >&2; exit 130' INT TERM HUP

# The sample world with its fights, the generals entry of the system page, the
# potion, and the faults from the loaded town on.
"$build/tools/devserver/devserver" --world --fights --chaos "${VEIL_SOAK_SEED:-87}" \
  --var mainbar_hicon_10=1 --var function_addhp_addmp=1 \
  --login-port 0 --game-port 0 >"$out/devserver.log" 2>&1 &
devpid=$!
for _ in $(seq 100); do
  grep -q '^devserver login ' "$out/devserver.log" && break
  sleep 0.1
done
http=$(sed -n 's/^devserver login .* http \([^ ]*\)$/\1/p' "$out/devserver.log")
[ -n "$http" ] || { echo "soak: devserver did not start" >&2; exit 1; }

# The player's rounds, looping for the minutes asked less one: the round under
# way when the loop ends, the last sample and the role's record then fit
# inside the minutes.
rounds=$((minutes > 1 ? minutes - 1 : 1))
sed "s/^loop [0-9]*$/loop $rounds/" scripts/soak.input >"$out/soak.input"

# The software rasteriser draws on the calling thread, as in the tests: with its
# worker threads, frames drawn without waiting pile up to gigabytes of its own.
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LP_NUM_THREADS=${LP_NUM_THREADS:-0} XDG_DATA_HOME="$writable"
status=0
"$build/linux/veilclient" --assets "$PWD/assets" --server-list "http://$http/serverlist.xml" \
  --account-service "http://$http" --channel-token dev-channel-token --width 960 --height 640 \
  ${step[@]+"${step[@]}"} ${sketch[@]+"${sketch[@]}"} --frames 2000000000 --input-script "$out/soak.input" --soak-stats "$out/stats.csv" \
  >"$out/client.log" 2>&1 &
clientpid=$!
wait "$clientpid" || status=$?
clientpid=""

# devserver's record of the role, decoded by the client's own role code.
curl -fsS "http://$http/role" >"$out/server-role.json" || echo "soak: devserver's record not read" >>"$out/client.log"
"$build/tools/roletool/roletool" --assets "$PWD/assets" --record "$out/server-role.json" >"$out/server-role.txt" 2>&1 || true
kill "$devpid" 2>/dev/null || true
wait "$devpid" 2>/dev/null || true
devpid=""

python3 scripts/soak-report.py --dir "$out" --status "$status" ${slopes[@]+"${slopes[@]}"}
}

# Read whole before it runs: an edit of this file during an hour's run cannot
# change what the running script does.
main "$@"
exit $?
