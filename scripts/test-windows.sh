#!/usr/bin/env bash
# Runs the Windows trees' tests: the checks of the shipped programs always,
# the Wine tests of the editions on each path that scripts/wine/arch.sh
# chooses for this machine (the shipped programs under 32-bit Wine where it
# runs 32-bit code; else the x86-64 build under wine64), the shipped x86-64
# filter's under wine64 on every machine, and last, where chosen, the shipped
# editions under CPU emulation. The Wine tests share one prefix per edition,
# so they run one at a time, but for the emulated runs of the two editions.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/wine/arch.sh"
chosen() { [[ " $wine_test_paths " == *" $1 "* ]]; }

if chosen i686; then
  echo "Wine tests: the shipped 32-bit programs under 32-bit Wine"
  (cd "$root/build/windows" && ctest --output-on-failure -j 1 -LE emulated)
  grep -a -m 1 '^kernels tested:' "$root/build/windows/Testing/Temporary/LastTest.log"
else
  (cd "$root/build/windows" && ctest --output-on-failure -LE 'wine|emulated')
fi
if chosen x86_64; then
  echo "Wine tests: the x86-64 build of the same sources under wine64"
  # Wine's hint window can miss the pointer's arrival on a label under load
  # (seen once in four clean runs), so a failed run gets one more try.
  (cd "$root/build/windows-x64" && ctest --output-on-failure -j 1 -L wine --repeat until-pass:2)
fi

echo "Filter tests: the shipped x86-64 wendlet-cli.exe under wine64"
(cd "$root/build/windows-x64" && ctest --output-on-failure -j 1 -L filter)

if chosen emulated; then
  echo "Emulated tests: the shipped 32-bit editions and the codec's tests under CPU emulation (qemu-i386 in a private namespace), driven from wine64"
  # Where the emulation cannot be had, say why before any test starts.
  "$root/scripts/wine/emulation.sh" true
  # Two prefixes, one per edition, so two runs at a time share the cores.
  (cd "$root/build/windows-x64" && ctest --output-on-failure -j 2 -L emulated)
  grep -a -m 1 '^kernels tested:' "$root/build/windows-x64/Testing/Temporary/LastTest.log"
fi
