# The start-up shared by the headless runs (scripts/gallery.sh, scripts/reach.sh);
# sourced, from the repository root. headless_build [TARGETS...] builds the
# release client, devserver and the targets named unless VEIL_BUILD_DIR names
# another build tree, and sets $build (scripts/run.sh and scripts/soak.sh too).
# headless_devserver OUT ARGS... starts devserver with ARGS on free ports
# (its log OUT/devserver.log), waits for it and sets $http; it is stopped on
# exit. headless_client OUT FRAMES INPUT runs the client headless against it,
# on the pinned clock with sketched frames, its log OUT/client.log, its last
# frame OUT/last.png, and sets $status to its exit status.

headless_build() {
  build=${VEIL_BUILD_DIR:-}
  if [ -z "$build" ]; then
    bash scripts/setup.sh
    build=build/release
    # One cache per machine, shared by every clone; paths are made relative to the clone.
    export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/veilclient/ccache}
    export CCACHE_BASEDIR=$PWD
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEIL_TESTS=OFF -DVEIL_BENCH=OFF >/dev/null
    cmake --build "$build" -j"$(nproc)" --target veilclient devserver "$@"
  fi
}

headless_devserver() {
  local out=$1
  shift
  local devlog="$out/devserver.log"
  : >"$devlog"
  headless_writable=$(mktemp -d)
  "$build/tools/devserver/devserver" "$@" --login-port 0 --game-port 0 >"$devlog" 2>&1 &
  headless_devpid=$!
  trap 'kill "$headless_devpid" 2>/dev/null; rm -rf "$headless_writable"' EXIT
  for _ in $(seq 100); do
    grep -q '^devserver login ' "$devlog" && break
    sleep 0.1
  done
  http=$(sed -n 's/^devserver login .* http \([^ ]*\)$/\1/p' "$devlog")
  [ -n "$http" ] || { echo "devserver did not start" >&2; exit 1; }
}

headless_client() {
  local out=$1 frames=$2 input=$3
  status=0
  SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null XDG_DATA_HOME="$headless_writable" \
    "$build/linux/veilclient" --assets "$PWD/assets" --server-list "http://$http/serverlist.xml" \
    --account-service "http://$http" --channel-token dev-channel-token --width 960 --height 640 \
    --fixed-step --sketch-frames --frames "$frames" --input-script "$input" \
    --screenshot "$(cd "$out" && pwd)/last.png" \
    >"$out/client.log" 2>&1 || status=$?
}
