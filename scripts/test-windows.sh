#!/usr/bin/env bash
# Runs the Windows trees' tests: the checks of the shipped 32-bit programs
# always, and the Wine tests of each path that scripts/wine/arch.sh chooses
# for this machine: the shipped programs under 32-bit Wine where it runs
# 32-bit code; else the x86-64 build under wine64, then the shipped programs
# under CPU emulation. The Wine tests share one prefix per edition, so they
# run one at a time.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/wine/arch.sh"

for path in $wine_test_paths; do
  case "$path" in
    i686)
      echo "Wine tests: the shipped 32-bit programs under 32-bit Wine"
      (cd "$root/build/windows" && ctest --output-on-failure -j 1 -LE emulated)
      ;;
    x86_64)
      echo "Wine tests: the x86-64 build of the same sources under wine64"
      (cd "$root/build/windows" && ctest --output-on-failure -LE 'wine|emulated')
      (cd "$root/build/windows-x64" && ctest --output-on-failure -j 1 -L wine)
      ;;
    emulated)
      echo "Emulated tests: the shipped 32-bit programs under CPU emulation (qemu-i386 in a private namespace), driven from wine64"
      # Where the emulation cannot be had, say why before any test starts.
      "$root/scripts/wine/emulation.sh" true
      [ "$wine_test_paths" != emulated ] || (cd "$root/build/windows" && ctest --output-on-failure -LE 'wine|emulated')
      (cd "$root/build/windows" && ctest --output-on-failure -j 1 -L emulated)
      (cd "$root/build/windows-x64" && ctest --output-on-failure -j 1 -L emulated)
      ;;
  esac
done
