#!/usr/bin/env bash
# Runs the Windows trees' tests: the checks of the shipped 32-bit programs
# always, and the Wine tests with the build that runs on this machine
# (scripts/wine/arch.sh); then the shipped x86-64 filter's, under wine64 on
# every machine. The Wine tests share one prefix per edition, so they run one
# at a time.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/wine/arch.sh"

if [ "$WINDOWS_ARCH" = i686 ]; then
  echo "Wine tests: the shipped 32-bit programs under 32-bit Wine"
  cd "$root/build/windows" && ctest --output-on-failure -j 1
else
  echo "Wine tests: the x86-64 build of the same sources under wine64"
  (cd "$root/build/windows" && ctest --output-on-failure -LE wine)
  cd "$root/build/windows-x64" && ctest --output-on-failure -j 1 -L wine
fi

echo "Filter tests: the shipped x86-64 wendlet-cli.exe under wine64"
cd "$root/build/windows-x64" && ctest --output-on-failure -j 1 -L filter
