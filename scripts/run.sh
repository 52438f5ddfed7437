#!/usr/bin/env bash
# Installs what is needed, builds the release client and starts it.
# Without a display the client runs headless for a bounded number of frames,
# saves a screenshot of the last frame and prints its path last.
set -euo pipefail
cd "$(dirname "$0")/.."

# --fight: the headless run plays the fight script against devserver's fights,
# in fixed-step frames so that the machine's speed does not change the fight.
input=scripts/demo.input
serverargs=(--world)
replay=()
if [ "${1:-}" = "--fight" ]; then
  shift
  input=scripts/fight.input
  serverargs=(--world --fights --var function_addhp_addmp=1)
  replay=(--fixed-step)
fi

source scripts/headless.sh
VEIL_BUILD_DIR="" headless_build

# The local login and game server on free loopback ports; stopped when the client exits.
devlog=$(mktemp)
writable=""
"$build/tools/devserver/devserver" "${serverargs[@]}" --login-port 0 --game-port 0 >"$devlog" &
devpid=$!
trap 'kill "$devpid" 2>/dev/null; rm -f "$devlog"; [ -z "$writable" ] || rm -rf "$writable"' EXIT
for _ in $(seq 50); do
  grep -q '^devserver login ' "$devlog" && break
  sleep 0.1
done
login=$(sed -n 's/^devserver login \([^ ]*\) game .*/\1/p' "$devlog")
http=$(sed -n 's/^devserver login .* http \([^ ]*\)$/\1/p' "$devlog")
[ -n "$login" ] && [ -n "$http" ] || { echo "devserver did not start" >&2; exit 1; }

# The server list and the account service come from devserver's HTTP side; the
# stand-in channel login window answers with devserver's channel token.
args=(--assets "$PWD/assets" --server-list "http://$http/serverlist.xml" --account-service "http://$http"
      --channel-token dev-channel-token)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=offscreen
  export ALSOFT_DRIVERS=null
  shot="$PWD/build/veilclient-last-frame.png"
  # A fresh writable folder: nothing downloaded yet, so the start-up fetches
  # devserver's update list and the one changed script (states 3 and 5).
  writable=$(mktemp -d)
  export XDG_DATA_HOME="$writable"
  # The script's last step ends the run; --frames only bounds it.
  args+=(--frames 9000 --input-script "$PWD/$input" --screenshot "$shot" "${replay[@]}")
fi
status=0
shot=${shot:-}
"$build/linux/veilclient" "${args[@]}" "$@" || status=$?
# What devserver was asked over HTTP and the logins it received (on standard error),
# then the screenshot's path once more, so that it stays the last line printed.
grep -E 'http (GET|POST)|login 2/9|recv game 1/(7|8|63|64) ' "$devlog" >&2 || true
if [ -n "$shot" ] && [ -f "$shot" ]; then
  echo "$shot"
fi
exit "$status"
