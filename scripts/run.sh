#!/usr/bin/env bash
# Installs what is needed, builds the release client and starts it.
# Without a display the client runs headless for a bounded number of frames,
# saves a screenshot of the last frame and prints its path last.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=build/release
# One cache per machine, shared by every clone; paths are made relative to the clone.
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/veilclient/ccache}
export CCACHE_BASEDIR=$PWD
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEIL_TESTS=OFF -DVEIL_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target veilclient

args=(--assets "$PWD/assets")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=offscreen
  export ALSOFT_DRIVERS=null
  shot="$PWD/build/veilclient-last-frame.png"
  args+=(--frames 90 --screenshot "$shot")
fi
exec "$build/linux/veilclient" "${args[@]}" "$@"
