#!/usr/bin/env bash
# Saves what the X screen in DISPLAY shows, whole or one part of it, as a PNG.
# Meant for use inside scripts/wine-env.sh, whose DISPLAY is the private Xvfb.
# Usage: screenshot.sh OUT.png [WIDTHxHEIGHT+LEFT+TOP]
set -euo pipefail

[ $# -eq 1 ] || [ $# -eq 2 ] || { echo "usage: $0 OUT.png [WIDTHxHEIGHT+LEFT+TOP]" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "screenshot: DISPLAY is not set" >&2; exit 1; }
out=$1
crop=()
if [ $# -eq 2 ]; then
  [[ $2 =~ ^[0-9]+x[0-9]+\+[0-9]+\+[0-9]+$ ]] || { echo "screenshot: bad geometry '$2'" >&2; exit 2; }
  crop=(-crop "$2" +repage)
fi
import -display "$DISPLAY" -window root "${crop[@]}" "png:$out"
