#!/usr/bin/env bash
# Installs what is needed, builds one sanitized build, runs every test and runs
# each benchmark program once.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=${VEIL_TEST_BUILD:-build/test}
jobs=${VEIL_TEST_JOBS:-$(nproc)}
# One compiler cache per machine, shared by every clone: paths are made relative
# to the clone (the build maps the tree's path out of the debug information, and
# only the few test sources that include VeilPaths.h name it).
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/veilclient/ccache}
export CCACHE_BASEDIR=$PWD
export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
ccache=ON
if ! command -v ccache >/dev/null || ! mkdir -p "$CCACHE_DIR" 2>/dev/null || [ ! -w "$CCACHE_DIR" ]; then
  echo "test.sh: compiler cache not usable ($CCACHE_DIR); building without it"
  ccache=OFF
fi
cache_stats() {
  [ "$ccache" = ON ] && ccache --print-stats 2>/dev/null |
    awk '$1 ~ /^(direct|preprocessed)_cache_hit$/ { h += $2 } $1 == "cache_miss" { m += $2 } END { print h + 0, m + 0 }' ||
    echo "0 0"
}

# Whatever the build and the tests write goes to the build tree or a temporary
# folder: every file of the clone newer than this mark is reported below.
mkdir -p "$build"
mark="$build/.source-mark"
touch "$mark"

read -r hits0 misses0 < <(cache_stats)
start=$(date +%s)
start_ns=$(date +%s%N)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEIL_SANITIZE=ON -DVEIL_LINE_TABLES=ON -DVEIL_BENCH=ON \
  -DVEIL_PCH=OFF -DVEIL_SHARED_LIBS=ON -DVEIL_UNITY=ON -DVEIL_CCACHE=$ccache >/dev/null
configured=$(date +%s)
cmake --build "$build" -j"$jobs"
built=$(date +%s)
read -r hits1 misses1 < <(cache_stats)

# The build's wall time split: a moment counts as compiling while any object is
# compiled, else as linking while a program or library is linked.
split=$( (awk -v since="$start_ns" 'NR > 1 && $3 >= since {
    kind = ($4 ~ /\.o$/) ? "c" : ($4 ~ /\.(a|so)$/ || $4 !~ /\.[A-Za-z0-9]+$/) ? "l" : "o"
    print $1, 1, kind; print $2, -1, kind
  }' "$build/.ninja_log" 2>/dev/null || true) | sort -n -k1,1 | awk '
  NR > 1 { span = $1 - last; if (run["c"] > 0) c += span; else if (run["l"] > 0) l += span; else if (run["o"] > 0) o += span }
  { run[$3] += $2; last = $1 }
  END { printf "%d %d %d\n", c / 1000, l / 1000, o / 1000 }')
read -r compile_s link_s other_s <<<"$split"

cd "$build"
# Each test runs one or more GoogleTest suites in one process. A failed test runs
# again (at most three runs) only so that the summary names it: a test that
# passes on a second run is a defect, listed below.
status=0
# Tests wait for devserver's answers and for the client programs they start, so
# two more run than there are cores to keep the cores busy.
ctest --output-on-failure -j"$((jobs + 2))" --timeout 300 --repeat until-pass:3 || status=$?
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

# Every benchmark program runs once, briefly, so that none rots; not a test.
bench_status=0
if [ -f bench/run-once.sh ]; then
  bash bench/run-once.sh "$jobs" || bench_status=$?
  [ "$bench_status" -eq 0 ] || status=1
fi
benched=$(date +%s)
cd - >/dev/null

written=$(find . \( -path ./.git -o -path ./build -o -path ./.ccache -o -path ./ci-check -o -path "./${build#./}" \) -prune \
  -o -type f -newer "$mark" -print)
if [ -n "$written" ]; then
  echo "The build or the tests wrote into the source tree:"
  echo "$written"
  status=1
fi

hits=$((hits1 - hits0))
misses=$((misses1 - misses0))
echo "Tests that needed a retry: $retried"
echo "Build time: $((built - start)) s (configure $((configured - start)) s, compiling ${compile_s} s, linking ${link_s} s, other steps ${other_s} s)"
echo "Compiler cache: $hits hits, $misses misses ($(( (hits + misses) > 0 ? 100 * hits / (hits + misses) : 0 ))% hits)"
echo "Test time: $((tested - built)) s"
echo "Benchmark run time: $((benched - tested)) s"
echo "Test processes: $processes"
exit $status
