#!/usr/bin/env bash
# The way-out run: every fight a page can start, played to each of its ends by
# input steps from the town, headless against devserver (one run a line of
# scripts/way-out.cases, several at once), shows that the player comes back to
# the town or to the page he came from. Each input marks the fight's end
# (way-out) and the way back (way-back town|PAGE FRAMES). Writes
# build/way-out/report.txt, a line a case:
#   SCENE END back-by CONTROL FRAMES   back FRAMES after the end, by the last
#                                      tap since (PAGE:CONTROL, back; none: by
#                                      itself, a countdown or a server answer)
#   SCENE END stuck                    not back within the way-back's frames,
#                                      or the run ended before its end
#     plates SCENE start|end covered: [FAULT]...
#                                      a name plate under a fight control, or
#                                      the player's own off the screen, at the
#                                      fight's start or end
# An INPUT of several files joined by "+" plays them one after the other (a
# fight's common steps, then the steps of one of its ends). Exits 1 on any
# stuck or plates line. VEIL_BUILD_DIR names another build tree (no build
# then), VEIL_WAYOUT_OUT another output folder, VEIL_WAYOUT_JOBS the runs at
# once (default: half the cores), VEIL_WAYOUT_ONLY a pattern of the cases to run.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/headless.sh
headless_build

out=${VEIL_WAYOUT_OUT:-build/way-out}
rm -rf "$out"
mkdir -p "$out"
jobs=${VEIL_WAYOUT_JOBS:-$(( ($(nproc) + 1) / 2 ))}

# One case: devserver with its switches, the client with its input.
run_case() {
  local dir=$1 input=$2
  shift 2
  mkdir -p "$dir"
  if [[ "$input" == *+* ]]; then
    local parts
    IFS=+ read -r -a parts <<<"$input"
    cat "${parts[@]}" >"$dir/steps.input"
    input=$dir/steps.input
  fi
  (
    headless_devserver "$dir" "$@"
    LP_NUM_THREADS=0 headless_client "$dir" 60000 "$input"
    echo "$status" >"$dir/status"
  ) >/dev/null 2>&1 || true
}

n=0
cases=()
while read -r scene end input switches; do
  case "$scene" in '' | '#'*) continue ;; esac
  [ -z "${VEIL_WAYOUT_ONLY:-}" ] || [[ "$scene $end $input" == *${VEIL_WAYOUT_ONLY}* ]] || continue
  n=$((n + 1))
  cases+=("$n $scene $end")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  # shellcheck disable=SC2086
  run_case "$out/$n" "$input" $switches &
done <scripts/way-out.cases
wait

report="$out/report.txt"
: >"$report"
for c in "${cases[@]}"; do
  read -r i scene end <<<"$c"
  # A run's status is written once its client has ended.
  for _ in $(seq 600); do [ -f "$out/$i/status" ] && break; sleep 1; done
  line=$(sed -n 's/^wayout.* back-by \(.*\)$/back-by \1/p' "$out/$i/client.log" 2>/dev/null | head -1)
  echo "$scene $end ${line:-stuck}" >>"$report"
  # The name plates at the fight's start and end (linux/PlateCheck.h).
  sed -n 's/^plates \(.*\) covered: /  plates \1 covered: /p' "$out/$i/client.log" 2>/dev/null >>"$report"
done
cat "$report"
echo "$report"
! grep -q -e ' stuck$' -e '^  plates .* covered: ' "$report"
