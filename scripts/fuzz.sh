#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs them, seeded from the target's corpus,
# the bundled assets, the test fixtures and the generated sample models.
#   scripts/fuzz.sh [targets] [seconds]    targets: e.g. image_png, fuzz_image_png or "layout model";
#                                          none or "" = every target; seconds per target (default 60)
#   scripts/fuzz.sh --merge [target]       minimises tests/fuzz/corpus/<target>/ (-merge=1) over
#                                          itself, the seeds and what the runs found
# Findings are written to build/fuzz/crashes/<target>/; once the reader is
# mended, copy the input into tests/fuzz/corpus/<target>/ as "regress-<what>":
# a merge keeps every regress- file and replaces the others.
# VEIL_FUZZ_JOBS runs that many targets at once (default 1); extra libFuzzer
# flags can be given in VEIL_FUZZ_FLAGS.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# clang and its sanitizer runtimes are needed here only, not by the ordinary build.
fuzz_packages=(clang-14 libclang-rt-14-dev python3)
missing=()
for p in "${fuzz_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

merge=0
if [ "${1:-}" = "--merge" ]; then
  merge=1
  shift
fi
only=" ${1:-} "
only=${only// fuzz_/ }
seconds=${2:-60}
jobs=${VEIL_FUZZ_JOBS:-1}
build=${VEIL_FUZZ_BUILD:-build/fuzz}
root=$PWD

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/veilclient/ccache}
export CCACHE_BASEDIR=$PWD
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEIL_FUZZ=ON -DVEIL_TESTS=OFF -DVEIL_BENCH=OFF >/dev/null

targets=()
for src in tests/fuzz/fuzz_*.cpp; do
  name=$(basename "$src" .cpp)
  name=${name#fuzz_}
  if [ -z "${only// /}" ] || [[ "$only" == *" $name "* ]]; then
    targets+=("$name")
  fi
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz.sh: no target named$only" >&2
  exit 2
fi
# Only the targets asked for are built.
cmake --build "$build" -j"${VEIL_BUILD_JOBS:-$(nproc)}" --target modelgen "${targets[@]/#/fuzz_}"

# Generated sample models for the model targets.
models=$build/seeds/models
rm -rf "$models"
mkdir -p "$models"
"$build/tools/modelgen/modelgen" "$models" >/dev/null

# Copies the files matching the patterns (under assets/ and tests/fixtures/) into a seed folder.
copy_seeds() {
  local dir=$1
  shift
  local pattern
  for pattern in "$@"; do
    find assets tests/fixtures "$models" -type f -name "$pattern" -size -1024k -exec cp -t "$dir" {} + 2>/dev/null || true
  done
}

seed() {
  local name=$1 dir=$2
  case $name in
    image_png) copy_seeds "$dir" '*.png' ;;
    image_jpeg) copy_seeds "$dir" '*.jpg' '*.jpeg' ;;
    image_webp) copy_seeds "$dir" '*.webp' ;;
    image_tga) copy_seeds "$dir" '*.tga' ;;
    pvr*) copy_seeds "$dir" '*.pvr*' ;;
    model) cp "$models"/model/figure/knight "$models"/model/figure/golem "$models"/model/fallback/cube "$dir"/ ;;
    model_mesh) copy_seeds "$dir" '*.mesh' ;;
    model_anim) copy_seeds "$dir" '*.anim' ;;
    ui_particle) copy_seeds "$dir" '*.plist' ;;
    layout) copy_seeds "$dir" 'controls_*.xml' 'testpage.xml' ;;
    bitmap_font) copy_seeds "$dir" 'font_*.xml' ;;
    language | format) copy_seeds "$dir" 'language_*.txt' ;;
    imageset) find assets/ui/imageset -name '*.xml' -exec cp -t "$dir" {} + ;;
    packed | zip) python3 - "$name" "$dir" <<'PY'
import io, os, struct, sys, zipfile, zlib
name, out = sys.argv[1], sys.argv[2]
files = ["assets/EngineConfig/engine_config.xml", "assets/ui/seqanim.xml", "assets/EngineConfig/language_0_10000.txt"]
if name == "packed":
    for i, f in enumerate(files):
        data = open(f, "rb").read()
        body = zlib.compress(data, 9)
        open(os.path.join(out, "packed%d" % i), "wb").write(struct.pack("<II", len(data), len(body)) + body)
else:
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
        for f in files:
            z.write(f, "update/" + os.path.basename(f))
    open(os.path.join(out, "update.zip"), "wb").write(buf.getvalue())
PY
      ;;
  esac
}

# Environment of every run; stdout (the engine's console) is closed by
# -close_fd_mask=1, sanitizer reports go to stderr. Leaks are not looked for
# (the pages keep what they read until they close): -detect_leaks=0 also spares
# libFuzzer running again every input that allocated more than it freed.
fuzz_env=(env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null VEIL_ASSETS="$root/assets"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
fuzz_flags=(-timeout=10 -rss_limit_mb=4096 -max_len=65536 -close_fd_mask=1 -detect_leaks=0)

merge_one() {
  local name=$1
  local corpus=tests/fuzz/corpus/$name
  local seeds=$build/seeds/$name
  local merged=$build/merged/$name
  mkdir -p "$corpus" "$seeds" "$build/corpus/$name"
  seed "$name" "$seeds"
  rm -rf "$merged"
  mkdir -p "$merged"
  # Kept inputs are cut to 8 KiB, so that the committed corpora stay small.
  (cd "$build" && "${fuzz_env[@]}" "tests/fuzz/fuzz_$name" -merge=1 "${fuzz_flags[@]}" -max_len=8192 \
    ${VEIL_FUZZ_FLAGS:-} "$root/$merged" "$root/$corpus" "$root/$build/corpus/$name" "$root/$seeds") >"$build/logs/$name.merge.log" 2>&1
  find "$corpus" -type f ! -name 'regress-*' -delete
  # Inputs the regression files already hold are not copied twice.
  local kept
  kept=$(find "$corpus" -type f -name 'regress-*' -exec md5sum {} + | cut -d' ' -f1)
  local f
  for f in "$merged"/*; do
    [ -f "$f" ] || continue
    grep -qx "$(md5sum <"$f" | cut -d' ' -f1)" <<<"$kept" || cp "$f" "$corpus"/
  done
  echo "fuzz.sh: $name: $(find "$corpus" -type f | wc -l) files, $(du -sk "$corpus" | cut -f1) KiB"
}

run_one() {
  local name=$1
  local corpus=tests/fuzz/corpus/$name
  local work=$build/corpus/$name
  local seeds=$build/seeds/$name
  local crashes=$build/crashes/$name
  mkdir -p "$corpus" "$work" "$seeds" "$crashes"
  seed "$name" "$seeds"
  local log=$build/logs/$name.log
  mkdir -p "$(dirname "$log")"
  echo "fuzz.sh: $name for ${seconds}s (log $log)"
  (cd "$build" && "${fuzz_env[@]}" nice "tests/fuzz/fuzz_$name" -max_total_time="$seconds" "${fuzz_flags[@]}" \
    -artifact_prefix="$root/$crashes/" ${VEIL_FUZZ_FLAGS:-} "$root/$work" "$root/$corpus" "$root/$seeds") >"$log" 2>&1
  local rc=$?
  echo "fuzz.sh: $name: $(grep -E '^Done [0-9]+ runs' "$log" | tail -1), corpus $(find "$work" -type f | wc -l) files"
  return $rc
}

mkdir -p "$build/logs"
if [ "$merge" -eq 1 ]; then
  for name in "${targets[@]}"; do
    merge_one "$name"
  done
  exit 0
fi

status=0
running=0
for name in "${targets[@]}"; do
  # Each target runs in a background subshell: its failure is its exit status,
  # collected by wait -n (a variable set in the subshell would be lost).
  run_one "$name" || { echo "fuzz.sh: $name found a failure, see $build/crashes/$name/"; exit 1; } &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
