#!/usr/bin/env bash
# Runs the Windows trees' tests: the checks of the shipped programs always,
# the Wine tests of the editions on the path that scripts/wine/arch.sh
# chooses for this machine (the shipped programs under 32-bit Wine where it
# runs 32-bit code; else the x86-64 build under wine64), the shipped x86-64
# filter's under wine64 on every machine, and, where chosen, the shipped
# editions under CPU emulation. Every Wine test has a prefix and a screen of
# its own (scripts/wine-env.sh --instance), so they all run side by side; a
# test runs once, and its first outcome is its outcome.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/wine/arch.sh"
chosen() { [[ " $wine_test_paths " == *" $1 "* ]]; }
jobs=${JOBS:-$(nproc)}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A Wine test takes a slot of "screens" when it waits on the screen most of
# the time, or of "cores" when it keeps a core busy (cmake/WineTest.cmake);
# there are as many of each as jobs, so the busy ones never hold back the
# waiting ones.
resources=$scratch/resources.json
printf '{"version": {"major": 1, "minor": 0}, "local": [{"screens": [{"id": "0", "slots": %d}], "cores": [{"id": "0", "slots": %d}]}]}\n' \
  "$jobs" "$jobs" >"$resources"
wine_ctest() { ctest --output-on-failure -j $((2 * jobs)) --resource-spec-file "$resources" "$@"; }

(cd "$root/build/windows" && ctest --output-on-failure -j "$jobs" -LE 'wine|emulated')

if chosen emulated; then
  # Where the emulation cannot be had, say why before any test starts.
  "$root/scripts/wine/emulation.sh" true
fi

if chosen i686; then
  echo "Wine tests: the shipped 32-bit programs under 32-bit Wine, beside the filter's: the shipped x86-64 wendlet-cli.exe under wine64"
  # Two trees, two runs at once; each one's report is shown once it ends.
  logs=$scratch
  (cd "$root/build/windows" && wine_ctest -L wine >"$logs/editions" 2>&1) &
  editions=$!
  (cd "$root/build/windows-x64" && wine_ctest -L filter >"$logs/filter" 2>&1) &
  filter=$!
  status=0
  wait "$editions" || status=1
  cat "$logs/editions"
  [ $status -ne 0 ] || grep -a -m 1 '^kernels tested:' "$root/build/windows/Testing/Temporary/LastTest.log"
  wait "$filter" || status=1
  cat "$logs/filter"
  exit "$status"
fi

labels=filter what="the shipped x86-64 wendlet-cli.exe under wine64"
if chosen x86_64; then
  labels="wine|$labels" what="the x86-64 build of the same sources under wine64, $what"
fi
if chosen emulated; then
  labels="$labels|emulated"
  what="$what, the shipped 32-bit editions and the codec's tests under CPU emulation (qemu-i386 in a private namespace), driven from wine64"
fi
echo "Wine tests, side by side: $what"
(cd "$root/build/windows-x64" && wine_ctest -L "$labels")
if chosen emulated; then
  grep -a -m 1 '^kernels tested:' "$root/build/windows-x64/Testing/Temporary/LastTest.log"
fi
