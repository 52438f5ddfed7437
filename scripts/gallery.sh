#!/usr/bin/env bash
# The page gallery: builds the release client, starts devserver with the sample
# world and opens every built page of the page table one after the other
# (scripts/gallery.input), headless. Writes build/gallery/: one picture per
# page, index.html (slot, class, layout file, picture), report.txt (one line
# per finding: slot, control id, what is wrong; missing-resource lines of the
# client's log under slot "log") and client.log. Exits 1 when the report is
# not empty. VEIL_BUILD_DIR names another build tree to use (no build then);
# VEIL_GALLERY_INPUT another input script (a few pages); VEIL_GALLERY_OUT
# another output folder.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/headless.sh
headless_build

out=${VEIL_GALLERY_OUT:-build/gallery}
rm -rf "$out"
mkdir -p "$out"

# The sample world with every side-bar lock open, a general, an elf, a gem,
# each kind of equipment, mail and a friend.
headless_devserver "$out" $(sed -e '/^#/d' scripts/gallery.world)
headless_client "$out" 60000 "${VEIL_GALLERY_INPUT:-scripts/gallery.input}"

# The report: the checks' findings, then the log's missing resources.
sed -n 's/^finding \([^ ]*\) \([^ ]*\) \(.*\)$/\1 \2 \3/p' "$out/client.log" >"$out/report.txt"
grep -E "$(cat scripts/gallery.missing | sed '/^#/d' | paste -sd'|')" "$out/client.log" | sort -u |
  sed 's/^/log - /' >>"$out/report.txt" || true
[ "$status" -eq 0 ] || echo "log - the client ended with status $status before the last page" >>"$out/report.txt"

# The contact sheet.
{
  echo '<!DOCTYPE html><html><head><meta charset="utf-8"><title>veilclient pages</title>'
  echo '<style>body{font-family:sans-serif;background:#222;color:#eee}div{display:inline-block;margin:6px;'
  echo 'vertical-align:top;width:330px}img{width:320px;border:1px solid #666}small{color:#f88;display:block}</style>'
  echo '</head><body><h1>veilclient pages</h1>'
  while read -r _ slot class layout picture; do
    echo "<div><b>$slot</b> $class <i>$layout</i><br><a href=\"$(basename "$picture")\"><img src=\"$(basename "$picture")\"></a>"
    grep "^$slot " "$out/report.txt" | cut -d' ' -f2- | sed 's/&/\&amp;/g;s/</\&lt;/g;s/^/<small>/;s/$/<\/small>/' || true
    echo '</div>'
  done < <(grep '^gallery ' "$out/client.log")
  echo '</body></html>'
} >"$out/index.html"

pages=$(grep -c '^gallery ' "$out/client.log" || true)
findings=$(wc -l <"$out/report.txt")
echo "$pages pages shown, $findings findings: $out/report.txt, $out/index.html"
[ "$findings" -eq 0 ]
