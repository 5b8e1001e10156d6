#!/usr/bin/env bash
# check_plugin_imports.sh PLUGIN SILL LOOM DOC NM CXXFILT: the functions and type descriptions
# that the plug-in library PLUGIN imports from the libraries SILL and LOOM are exactly those
# that the fenced list of DOC's section "What the plug-in calls of `sill` and `loom`" names.
set -euo pipefail
plugin=$1 sill=$2 loom=$3 doc=$4 nm=$5 cxxfilt=$6

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

defined() { "$nm" -D --defined-only -P "$1" | awk '{print $1}'; }

imported=$(comm -12 <("$nm" -D --undefined-only -P "$plugin" | awk '{print $1}' | LC_ALL=C sort -u) \
  <({ defined "$sill"; defined "$loom"; } | LC_ALL=C sort -u) | "$cxxfilt" | LC_ALL=C sort -u)
[ -n "$imported" ] || fail "$plugin imports nothing from $sill or $loom"

listed=$(awk '/^## What the plug-in calls of/ {in_section = 1; next}
              in_section && /^## / {exit}
              in_section && /^```/ {in_block = !in_block; next}
              in_section && in_block {print}' "$doc" | LC_ALL=C sort -u)
[ -n "$listed" ] || fail "$doc lists no imports"

unlisted=$(LC_ALL=C comm -23 <(echo "$imported") <(echo "$listed"))
[ -z "$unlisted" ] || fail "the plug-in imports what $doc does not list:"$'\n'"$unlisted"
stale=$(LC_ALL=C comm -13 <(echo "$imported") <(echo "$listed"))
[ -z "$stale" ] || fail "$doc lists what the plug-in does not import:"$'\n'"$stale"
echo "the plug-in imports the $(wc -l <<<"$imported") names that $doc lists"
