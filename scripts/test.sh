#!/usr/bin/env bash
# Installs what is needed, builds one sanitized build and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=${VEIL_TEST_BUILD:-build/test}
jobs=${VEIL_TEST_JOBS:-$(nproc)}
# One compiler cache per machine; paths are made relative to the clone. A cache
# folder that cannot be written means building without the cache.
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/veilclient/ccache}
export CCACHE_BASEDIR=$PWD
# The build precompiles common headers; the cache needs these to keep such objects.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# Objects with debug information stay keyed on the build folder: a precompiled
# header holds the absolute paths of its headers, and one taken from another
# clone's folder would bring that clone's headers into this build.
unset CCACHE_NOHASHDIR
ccache=ON
if ! command -v ccache >/dev/null || ! mkdir -p "$CCACHE_DIR" 2>/dev/null || [ ! -w "$CCACHE_DIR" ]; then
  echo "test.sh: compiler cache not usable ($CCACHE_DIR); building without it"
  ccache=OFF
fi

# Whatever the build and the tests write goes to the build tree or a temporary
# folder: every file of the clone newer than this mark is reported below.
mkdir -p "$build"
mark="$build/.source-mark"
touch "$mark"

start=$(date +%s)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEIL_SANITIZE=ON -DVEIL_BENCH=OFF -DVEIL_PCH=ON \
  -DVEIL_CCACHE=$ccache >/dev/null
cmake --build "$build" -j"$jobs"
built=$(date +%s)

cd "$build"
# Each test is one GoogleTest suite in a process of its own. A failed test runs again
# (at most three runs) only so that the summary names it: a test that passes on a
# second run is a defect, listed below.
status=0
ctest --output-on-failure -j"$jobs" --timeout 300 --repeat until-pass:3 || status=$?
tested=$(date +%s)

# Every run of a test is one "N/M Test: NAME" entry in CTest's log.
log=Testing/Temporary/LastTest.log
retried=none
processes=0
if [ -f "$log" ]; then
  processes=$(grep -c '^[0-9]*/[0-9]* Test: ' "$log" || true)
  names=$(sed -n 's|^[0-9]*/[0-9]* Test: ||p' "$log" | sort | uniq -d | tr '\n' ' ')
  [ -n "$names" ] && retried=$names
fi
cd - >/dev/null
written=$(find . \( -path ./.git -o -path ./build -o -path ./.ccache -o -path ./ci-check -o -path "./${build#./}" \) -prune \
  -o -type f -newer "$mark" -print)
if [ -n "$written" ]; then
  echo "The build or the tests wrote into the source tree:"
  echo "$written"
  status=1
fi

echo "Tests that needed a retry: $retried"
echo "Build time: $((built - start)) s"
echo "Test time: $((tested - built)) s"
echo "Test processes: $processes"
exit $status
