#!/usr/bin/env bash
# Checks one built program as it ships: a 32-bit (PE32) program that imports
# only Windows system libraries, carries no debug information or symbols,
# neither version information nor a manifest, and holds exactly the resources
# of an edition, the first icon group being the program icon, which Explorer
# shows for the file.
# Usage: check-deliverable.sh PROGRAM.exe PROGRAM_ICON.ico
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 PROGRAM.exe PROGRAM_ICON.ico" >&2; exit 2; }
program=$1 program_icon=$2
fail() { echo "$program: $*" >&2; exit 1; }

imports=$("$(dirname "$0")/check-system-imports.sh" "$program")
"$(dirname "$0")/check-pe-format.sh" "$program" PE32 i386

debug_sections=$(i686-w64-mingw32-objdump -h "$program" | awk '$2 ~ /^\.debug/ { print $2 }')
[ -z "$debug_sections" ] || fail "carries debug information: $(echo $debug_sections)"
# objdump lists each symbol of the table as "[  n](sec ...".
symbols=$(i686-w64-mingw32-objdump -t "$program")
grep -q '^\[ *[0-9]' <<<"$symbols" && fail "carries a symbol table"

resources=$(i686-w64-mingw32-windres -i "$program" -O rc)
grep -qE 'RT_VERSION|VERSIONINFO' <<<"$resources" && fail "carries version information"
grep -qE 'RT_MANIFEST|\b24 /\*' <<<"$resources" && fail "carries a manifest"
# Icon group 1 is the program icon, 2 the About picture.
for group in 1 2; do
  grep -qE "^$group 14 /\* RT_GROUP_ICON" <<<"$resources" || fail "lacks the icon group $group"
done
for name in GLYPH_RUN GLYPH_ABOUT GLYPH_EXIT MAIN_FORM ABOUT_FORM; do
  grep -q "\"$name\"" <<<"$resources" || fail "lacks the resource $name"
done
first_icon=$(mktemp)
trap 'rm -f "$first_icon"' EXIT
first_group=$("$(dirname "$0")/first-icon-group.py" "$program" "$first_icon")
cmp -s "$first_icon" "$program_icon" || fail "its first icon group, $first_group, is not the program icon $program_icon"
echo "$program: PE32 for i386, imports $(echo $imports), no debug information, no version information, no manifest, the program icon first"
