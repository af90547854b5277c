#!/usr/bin/env bash
# Prints the Windows build the Wine runs use on this machine: i686 or x86_64
# (see scripts/wine/arch.sh; WINDOWS_ARCH chooses).
set -euo pipefail
arch_quiet=true
source "$(dirname "${BASH_SOURCE[0]}")/wine/arch.sh"
echo "$WINDOWS_ARCH"
