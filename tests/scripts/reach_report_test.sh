#!/usr/bin/env bash
# The reach walk's report step (scripts/reach-report.sh) on a small walk's log
# (tests/fixtures/reach): the log as it is passes; each case breaks one thing
# on purpose (a file of the fixture edited by a sed script) and the report
# must fail and name it, or, where the case explains what it adds, pass.
# The silent taps (a request sent, nothing shown changed) are problems unless
# a known line explains them; in another world than the one the expectation
# describes (the plain world) only findings and silent taps are judged.
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
fixture=$here/tests/fixtures/reach
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name ~ exit status ~ a line the report must hold (ERE) ~ then pairs: file edited ~ sed script
cases=(
  "as it is~0~^slots 7 taps 5 event 1 script 1 not-reached 0 findings 1 known 2 silent 1 problems 0$"
  "a page that loses its taps~1~^problem slot 40 is not-reached, expected taps$~client.log~/^reach 40 /d"
  "a page that loses its taps to a known line~1~^problem slot 40 is script, expected taps$~client.log~/^reach 40 /d~reach.known~\$a 40 script CBackpackPage's own opener"
  "a known line of a page reached by taps~1~^problem slot 26 is reached by taps \(40:20001\), yet reach.known line 6 files it~reach.known~\$a 26 script CBackpackPage::Open from the bag icon"
  "a page reached by taps that was filed as script~1~^problem slot 201 is reached by taps \(27@870,508\), yet reach.known line 3 files it~client.log~\$a reach 201 27@870,508"
  "an event whose switch the world lacks~1~^problem slot 117: the walk's world sends no push of reach.known line 2~world.txt~/^--spirit\$/d"
  "an event whose page never showed~1~^problem slot 117: the push of reach.known line 2 never showed the page~client.log~/^reach-push 117\$/d"
  "an event whose switch takes another value~1~^problem slot 117: the walk's world sends no push~reach.known~s/--spirit:/--var function_pray=2:/"
  "an event with its switch's value~0~^117 event --var function_pray=1:~reach.known~s/--spirit:/--var function_pray=1:/"
  "a finding no known line explains~1~^problem finding on slot 26, control -1: the layers below show through 41%~client.log~\$a finding 26 -1 the layers below show through 41% of the page's background"
  "a known finding line no finding matches~1~^problem reach.known line 4: no finding on slot 37, control 3001~client.log~/^finding 37 /d"
  "a finding explained on another control~1~^problem finding on slot 37, control 3001~reach.known~s/^37 finding 3001/37 finding 3002/"
  "a missing resource in the log~1~^problem finding on slot log, control -: ImageSet::QueryIndex\(btn_x\)~client.log~\$a ImageSet::QueryIndex(btn_x) Name doesn't exist"
  "a slot the expectation lacks~1~^problem slot 201 is script, and reach.expect has no line for it$~reach.expect~/^201 /d"
  "a page not reached~1~^202 not-reached$~slots~\$a 202"
  "a known line without its reason~1~^problem reach.known line 4 gives no reason~reach.known~s/ | the sell.*//"
  "a page reached by taps that no check saw~1~^problem slot 40 is reached by taps \(town: 27@812,508\), yet no page check saw it$~client.log~/^gallery 40 /d"
  "a page no check saw, its check missed~1~^problem slot 129 is reached by taps \(start-up\), yet no page check saw it$~client.log~s/^gallery 129 /gallery-missed 129 /"
  "a page no check saw, explained~0~^slots 7 ~client.log~/^gallery 40 /d~reach.known~\$a 40 unchecked | the friend page closes itself at once"
  "an unchecked line without its reason~1~^problem reach.known line 6 gives no reason~client.log~/^gallery 40 /d~reach.known~\$a 40 unchecked"
  "another world: a page no check saw~1~^problem slot 40 is reached by taps~client.log~/^gallery 40 /d"
  "a silent tap no known line explains~1~^problem silent tap 26:3004 \(sent 1/53\) changed nothing a player sees: 40:20001 > 26:3004$~reach.known~/^silent /d"
  "a silent tap explained for another request~1~^problem silent tap 26:3004 \(sent 1/53\)~reach.known~s/^silent 26:3004 1\/53/silent 26:3004 1\/54/"
  "a silent tap explained whatever it sent~0~^silent 26:3004 1/53 40:20001 > 26:3004 \(known\)$~reach.known~s/^silent 26:3004 1\/53/silent 26:3004/"
  "a known silent line without its reason~1~^problem reach.known line 5 gives no reason~reach.known~s/ | the bag.*//"
  "another world: slots as its taps reach them~0~^201 not-reached$~client.log~/^reach 40 /d"
  "another world: a silent tap no known line explains~1~^problem silent tap 26:3004~reach.known~/^silent /d"
)

failed=0
for c in "${cases[@]}"; do
  IFS='~' read -r -a f <<<"$c"
  name=${f[0]} want=${f[1]} line=${f[2]}
  rm -rf "$work/f" && cp -r "$fixture" "$work/f"
  for ((i = 3; i + 1 < ${#f[@]}; i += 2)); do
    sed -i "${f[i + 1]}" "$work/f/${f[i]}"
  done
  # A case named "another world: ..." reads the log as the plain world's walk.
  plain=0
  [[ $name == "another world"* ]] && plain=1
  VEIL_REACH_PLAIN=$plain VEIL_REACH_KNOWN=$work/f/reach.known VEIL_REACH_EXPECT=$work/f/reach.expect VEIL_REACH_SLOTS=$work/f/slots \
    bash "$here/scripts/reach-report.sh" "$work/f/client.log" "$work/report.txt" "$work/f/world.txt" 2>/dev/null
  got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL $name: exit status $got, expected $want"
    sed 's/^/  /' "$work/report.txt"
    failed=1
  elif ! grep -qE -- "$line" "$work/report.txt"; then
    echo "FAIL $name: the report has no line matching: $line"
    sed 's/^/  /' "$work/report.txt"
    failed=1
  else
    echo "ok   $name"
  fi
done
exit $failed
