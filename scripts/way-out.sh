#!/usr/bin/env bash
# The way-out run: every fight a page can start, played to each of its ends by
# input steps from the town, headless against devserver (one run a line of
# scripts/way-out.cases, several at once), shows that the player comes back to
# the town or to the page he came from. Each input proves the fight's end it
# names (way-out SCENE END PROOF...: the fight scene, the result the server
# sent and the page shown) and waits for the way back (way-back town|PAGE
# FRAMES). Writes build/way-out/report.txt, a line a case:
#   SCENE END back-by CONTROL FRAMES   back FRAMES after the proven end, by the
#                                      last tap since (PAGE:CONTROL, back;
#                                      none: by itself, a countdown or a server
#                                      answer)
#   SCENE END unproven PROOF           the end was not shown (PROOF, or
#                                      scene=N: the fight scene was another)
#   SCENE END disproved PROOF          the contrary of the end was shown
#   SCENE END unnamed                  the input's way-out names another end
#                                      (an input's "way-out * END" names the
#                                      case's scene; END-MORE is an end END)
#   SCENE END stuck                    not back within the way-back's frames,
#                                      or the run ended before its end
#     plates SCENE start|end covered: [FAULT]...
#                                      a name plate under a fight control, or
#                                      the player's own off the screen, at the
#                                      fight's start or end
#     plates town SCENE X,Y covered: [FAULT]...
#                                      the same in the town, where the player
#                                      rested on its way to or from a fight
# An INPUT of several files joined by "+" plays them one after the other (a
# fight's common steps, then the steps of one of its ends). Exits 1 on any
# line but back-by (a plates line included). VEIL_BUILD_DIR names another
# build tree (no build then), VEIL_WAYOUT_OUT another output folder,
# VEIL_WAYOUT_CASES another cases file, VEIL_WAYOUT_JOBS the runs at once
# (default: half the cores), VEIL_WAYOUT_ONLY a pattern of the cases to run.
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
  local dir=$1 input=$2 scene=$3 parts
  shift 3
  mkdir -p "$dir"
  IFS=+ read -r -a parts <<<"$input"
  # A way-out of steps shared by several fights names the case's scene.
  cat "${parts[@]}" | sed "s/^way-out \* /way-out $scene /" >"$dir/steps.input"
  (
    headless_devserver "$dir" "$@"
    LP_NUM_THREADS=0 headless_client "$dir" 60000 "$dir/steps.input"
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
  run_case "$out/$n" "$input" "$scene" $switches &
done <"${VEIL_WAYOUT_CASES:-scripts/way-out.cases}"
wait

report="$out/report.txt"
: >"$report"
for c in "${cases[@]}"; do
  read -r i scene end <<<"$c"
  # A run's status is written once its client has ended.
  for _ in $(seq 600); do [ -f "$out/$i/status" ] && break; sleep 1; done
  # The input must name the case's end (END, or the first words of END-MORE);
  # the client's line tells what came of it.
  read -r _ named_scene named_end _ < <(grep -m1 '^way-out ' "$out/$i/steps.input" 2>/dev/null || echo)
  if [ "${named_scene:-}" = "$scene" ] && [ -n "${named_end:-}" ] &&
    { [ "$named_end" = "$end" ] || [[ "$end" == "$named_end"-* ]]; }; then
    line=$(sed -nE "s/^wayout $scene $named_end ((back-by|unproven|disproved) .*)\$/\1/p" "$out/$i/client.log" \
      2>/dev/null | head -1)
  else
    line=unnamed
  fi
  echo "$scene $end ${line:-stuck}" >>"$report"
  # The name plates at the fight's start and end (linux/PlateCheck.h).
  sed -n 's/^plates \(.*\) covered: /  plates \1 covered: /p' "$out/$i/client.log" 2>/dev/null >>"$report"
done
cat "$report"
echo "$report"
! grep -qv '^[^ ]* [^ ]* back-by ' "$report"
