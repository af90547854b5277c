#!/usr/bin/env bash
# Saves PNGs of each built edition's main window, message box and About box
# in build/screenshots/, each made in that edition's private Wine environment.
# Usage: scripts/screenshots.sh [EDITION...]   (default: every edition built)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/wine/arch.sh"
out=$root/build/screenshots
mkdir -p "$out"
editions=("$@")
if [ ${#editions[@]} -eq 0 ]; then
  for edition in tc sc; do
    [ -f "$windows_bin/wendlet-screenshots-$edition.exe" ] && editions+=("$edition")
  done
fi
[ ${#editions[@]} -gt 0 ] || { echo "screenshots: no edition is built; run make build" >&2; exit 1; }

# A run that fails leaves no picture of that edition behind, not even an older one.
for edition in "${editions[@]}"; do
  shots=$wine_states/$edition/screenshots
  rm -rf "$shots" && mkdir -p "$shots"
  rm -f "$out/$edition"-{main,message,about}.png
  "$root/scripts/wine-env.sh" "$edition" --desktop -- \
    wine "$windows_bin/wendlet-screenshots-$edition.exe" "Z:${shots//\//\\}"
  for shot in main message about; do
    convert "$shots/$shot.bmp" "$out/$edition-$shot.png"
    echo "$out/$edition-$shot.png"
  done
done
