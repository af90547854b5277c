#!/usr/bin/env bash
# Prints the CMake options of one Windows tree (i686 or x86_64) for the runs
# that scripts/wine/arch.sh chooses here, so that each tree builds what runs
# from it and no more: the editions' Wine tests in the tree whose programs the
# chosen Wine runs, and the emulated runs' drivers in the x86-64 tree.
# Usage: tree-options.sh i686|x86_64
set -euo pipefail

tree=${1:-}
case "$tree" in i686 | x86_64) ;; *) echo "usage: $0 i686|x86_64" >&2; exit 2 ;; esac
arch_quiet=true
source "$(dirname "${BASH_SOURCE[0]}")/arch.sh"

# The emulated runs use the 32-bit programs, as the i686 one does.
runs_from=$WINDOWS_ARCH
[ "$runs_from" != emulated ] || runs_from=i686
wine_programs=OFF
[ "$runs_from" != "$tree" ] || wine_programs=ON
emulated_drivers=OFF
if [ "$tree" = x86_64 ] && [[ " $wine_test_paths " == *" emulated "* ]]; then emulated_drivers=ON; fi
echo "-DWENDLET_WINE_PROGRAMS=$wine_programs -DWENDLET_EMULATED_DRIVERS=$emulated_drivers"
