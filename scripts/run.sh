#!/usr/bin/env bash
# Starts an edition under Wine for a person to use. On a machine without a
# display it shows what the program does instead: it converts a sample text
# through the window on a private screen and prints the screenshots' paths.
# Usage: scripts/run.sh tc|sc
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/wine/arch.sh"
edition=${1:-tc}
program=$windows_bin/wendlet-$edition.exe
[ -f "$program" ] || { echo "run: $program is not built; run make build" >&2; exit 1; }

if [ -n "${DISPLAY:-}" ]; then
  exec "$root/scripts/wine-env.sh" "$edition" --user-display -- wine "$program"
fi
echo "run: no DISPLAY; converting a sample text on a private screen instead"
exec "$root/scripts/screenshots.sh" "$edition"
