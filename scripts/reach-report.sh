#!/usr/bin/env bash
# The reach walk's report (scripts/reach.sh runs it on the client's log):
#   reach-report.sh LOG REPORT [WORLD]
# LOG is the client's log of a reach walk, REPORT the report written, WORLD
# the devserver switches the walk ran against, one word a line. The report
# has one line per page-table slot:
#   SLOT taps PATH        the first taps that showed the page
#   SLOT event WHICH      shown by itself after a push of the walk's world
#   SLOT script WHO       opened only by code
#   SLOT not-reached
# (event and script from scripts/reach.known), then one line per finding of
# the walk's page checks ("finding SLOT ID what [its picture]", with "known"
# after it when a known line explains it), a line of counts and one "problem" line per fault:
# a slot whose kind differs from scripts/reach.expect (a page that lost its
# taps, a page not reached), a known line of a slot the walk reached by taps,
# an event line whose push the world does not send or whose page never
# showed by itself, a finding no known line explains, a known finding
# line no finding matches and a page reached by taps that no page check saw
# (unless a known line "SLOT unchecked | WHY" explains it). Exits 1 when
# there is a problem.
# A log line naming a missing resource (scripts/gallery.missing) is a finding
# of slot "log", control "-".
# A silent tap of the walk (a tap that sent the server a request and changed
# nothing a player sees) is listed ("silent TAP REQUESTS PATH", "known" after
# it when a known line "silent TAP [REQUESTS] | WHY" explains it); one no known
# line explains is a problem.
# VEIL_REACH_KNOWN, VEIL_REACH_EXPECT and VEIL_REACH_SLOTS (a file of slot
# numbers) name other files than the repository's. VEIL_REACH_PLAIN=1: the
# walk ran in another world than the one scripts/reach.expect describes (the
# plain world): each slot is listed as its taps reached it, and the problems
# are the findings and silent taps no known line explains.
set -euo pipefail

log=$1
report=$2
world=${3:-/dev/null}
here=$(cd "$(dirname "$0")/.." && pwd)
known=${VEIL_REACH_KNOWN:-$here/scripts/reach.known}
expect=${VEIL_REACH_EXPECT:-$here/scripts/reach.expect}
slots=${VEIL_REACH_SLOTS:-}
plain=${VEIL_REACH_PLAIN:-0}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if [ -z "$slots" ]; then
  slots=$tmp/slots
  grep -o 'X([0-9]*,' "$here/Classes/interface/framework/PageList.h" | tr -dc '0-9\n' | sort -n >"$slots"
fi
# The log's lines that name a missing resource.
grep -E "$(sed '/^#/d' "$here/scripts/gallery.missing" | paste -sd'|')" "$log" | sort -u |
  sed 's/^/finding log - /' >"$tmp/missing" || true

awk -v known="$known" -v expect="$expect" -v world="$world" -v slotfile="$slots" -v plain="$plain" '
function problem(s) { problems[++nproblems] = s }
BEGIN {
  while ((getline line < slotfile) > 0) if (line ~ /^[0-9]+$/) slot[++nslots] = line
  # The world: its words in order.
  while ((getline line < world) > 0) { sub(/[ \t\r]+$/, "", line); if (line != "") w[++nw] = line }
  while ((getline line < expect) > 0) {
    if (line ~ /^#/ || line !~ /[^ \t]/) continue
    split(line, f, " ")
    want[f[1]] = f[2]
  }
  n = 0
  while ((getline line < known) > 0) {
    ++n
    if (line ~ /^#/ || line !~ /[^ \t]/) continue
    if (match(line, /^[0-9]+ (event|script) /)) {
      s = line; sub(/ .*/, "", s)
      rest = substr(line, length(s) + 2)
      if (s in kline) problem("reach.known line " n " names slot " s " a second time")
      else { kline[s] = rest; kno[s] = n }
    } else if (match(line, /^[0-9]+ unchecked( |$)/)) {
      if (index(line, " | ") == 0) { problem("reach.known line " n " gives no reason after \" | \""); continue }
      s = line; sub(/ .*/, "", s)
      unchecked[s] = n
    } else if (match(line, /^silent [^ |]+ /)) {
      bar = index(line, " | ")
      if (bar == 0) { problem("reach.known line " n " gives no reason after \" | \""); continue }
      split(substr(line, 1, bar - 1), f, " ")
      ++nsk
      sktap[nsk] = f[2]; skreq[nsk] = f[3]
    } else if (match(line, /^([0-9]+|log) finding (-?[0-9]+|-) /)) {
      split(line, f, " ")
      text = substr(line, length(f[1] f[2] f[3]) + 4)
      bar = index(text, " | ")
      if (bar == 0) { problem("reach.known line " n " gives no reason after \" | \""); continue }
      ++nfk
      fkslot[nfk] = f[1]; fkid[nfk] = f[3]; fkwhat[nfk] = substr(text, 1, bar - 1); fkline[nfk] = n
    } else {
      problem("reach.known line " n " is not SLOT event|script WHAT, SLOT finding ID WHAT | WHY, SLOT unchecked | WHY nor silent TAP [REQUESTS] | WHY")
    }
  }
}
# The walk: the first taps that showed each page, the pages that showed by
# themselves in the town, the page checks findings.
/^reach [0-9]+ / { s = $2; if (!(s in path)) { p = $0; sub(/^reach [0-9]+ /, "", p); path[s] = p } next }
/^reach-push [0-9]+$/ { pushed[$2] = 1; next }
/^reach-silent / { ++ns; stap[ns] = $2; sreq[ns] = $3; spath[ns] = $0; sub(/^reach-silent [^ ]+ [^ ]+ ?/, "", spath[ns]); next }
/^gallery / { picture = $NF; sub(/.*\//, "", picture); checked[$2] = 1; next }
/^finding (-?[0-9]+|log) (-?[0-9]+|-) / {
  ++nf; fslot[nf] = $2; fid[nf] = $3; fwhat[nf] = $0; sub(/^finding [^ ]+ [^ ]+ /, "", fwhat[nf])
  fpicture[nf] = $2 == "log" ? "" : picture; next
}
# Whether the words of an event line before its colon are in the world in that order.
function played(which,    words, k, j, i, m) {
  sub(/:.*/, "", which)
  m = split(which, words, " ")
  if (m == 0 || words[1] !~ /^--/) return 0
  for (j = 1; j <= nw; ++j) {
    if (w[j] != words[1]) continue
    for (i = 2; i <= m && j + i - 1 <= nw && w[j + i - 1] == words[i]; ++i) {}
    if (i > m) return 1
  }
  return 0
}
END {
  for (i = 1; i <= nslots; ++i) {
    s = slot[i]
    if (s in path) {
      kind = "taps"; line = s " taps " path[s]
      if ((s in kline) && !plain) problem("slot " s " is reached by taps (" path[s] "), yet reach.known line " kno[s] " files it: " kline[s])
      if (!(s in checked) && !(s in unchecked)) problem("slot " s " is reached by taps (" path[s] "), yet no page check saw it")
    } else if (plain) {
      kind = "not-reached"; line = s " not-reached"
    } else if (s in kline) {
      line = s " " kline[s]; kind = kline[s]; sub(/ .*/, "", kind)
      if (kind == "event") {
        if (!played(substr(kline[s], 7))) {
          problem("slot " s ": the walk'"'"'s world sends no push of reach.known line " kno[s] ": " kline[s])
          kind = "not-reached"; line = s " not-reached"
        } else if (!(s in pushed)) {
          problem("slot " s ": the push of reach.known line " kno[s] " never showed the page")
          kind = "not-reached"; line = s " not-reached"
        }
      }
    } else {
      kind = "not-reached"; line = s " not-reached"
    }
    print line
    ++count[kind]
    if (plain) continue
    if (!(s in want)) problem("slot " s " is " kind ", and reach.expect has no line for it")
    else if (want[s] != kind) problem("slot " s " is " kind ", expected " want[s])
  }
  for (i = 1; i <= nf; ++i) {
    why = ""
    for (k = 1; k <= nfk; ++k) {
      if (fkslot[k] == fslot[i] && fkid[k] == fid[i] && index(fwhat[i], fkwhat[k]) == 1) { why = k; used[k] = 1; break }
    }
    print "finding " fslot[i] " " fid[i] " " fwhat[i] (fpicture[i] == "" ? "" : " [" fpicture[i] "]") (why == "" ? "" : " (known)")
    if (why == "") problem("finding on slot " fslot[i] ", control " fid[i] ": " fwhat[i])
    else ++nknown
  }
  for (k = 1; k <= nfk; ++k) {
    if (!(k in used) && !plain) problem("reach.known line " fkline[k] ": no finding on slot " fkslot[k] ", control " fkid[k] " starts with " fkwhat[k])
  }
  for (i = 1; i <= ns; ++i) {
    why = ""
    for (k = 1; k <= nsk; ++k) {
      if (sktap[k] == stap[i] && (skreq[k] == "" || skreq[k] == sreq[i])) { why = k; break }
    }
    print "silent " stap[i] " " sreq[i] " " spath[i] (why == "" ? "" : " (known)")
    if (why == "") problem("silent tap " stap[i] " (sent " sreq[i] ") changed nothing a player sees: " spath[i])
    else ++nsknown
  }
  printf "slots %d taps %d event %d script %d not-reached %d findings %d known %d silent %d problems %d\n", nslots, \
    count["taps"], count["event"], count["script"], count["not-reached"], nf, nknown + nsknown, ns, nproblems
  for (i = 1; i <= nproblems; ++i) print "problem " problems[i]
}' "$log" "$tmp/missing" >"$report"

grep '^problem ' "$report" >&2 || true
! grep -q '^problem ' "$report"
