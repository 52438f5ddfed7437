#!/usr/bin/env bash
# Installs what is needed, builds one sanitized build and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=${VEIL_TEST_BUILD:-build/test}
# One cache per machine, shared by every clone; paths are made relative to the clone.
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/veilclient/ccache}
export CCACHE_BASEDIR=$PWD
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEIL_SANITIZE=ON -DVEIL_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
# A test that fails is run again (at most three runs): real-time audio and loopback tests can
# miss their moment on a loaded machine, and LeakSanitizer's exit scan now and then crashes.
ctest --output-on-failure -j"$(nproc)" --timeout 300 --repeat until-pass:3
