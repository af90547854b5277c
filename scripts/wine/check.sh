#!/usr/bin/env bash
# Checks the Wine test environment itself, for each edition: the text heights
# the windows' fonts get, that every address handed to the shell is recorded
# exactly, and a screenshot of Chinese text in those fonts for a person to see
# (build/wine/EDITION/cjk-window.png).
# Usage: scripts/wine/check.sh [tc|sc]...   (both editions when none is named)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/arch.sh"
probes=$wine_states/probes
mkdir -p "$probes"
for probe in font-height shell-open cjk-window; do
  "$wine_host-w64-mingw32-g++" -std=c++20 -O2 -Wall -Wextra -municode -static \
    -o "$probes/$probe.exe" "$here/probes/$probe.cpp" -lgdi32 -lshell32
done

[ $# -gt 0 ] || set -- tc sc
status=0
for edition in "$@"; do
  echo "== $edition"
  "$root/scripts/wine-env.sh" "$edition" --desktop -- "$here/probes/checks.sh" "$probes" "$edition" || status=1
done
exit "$status"
