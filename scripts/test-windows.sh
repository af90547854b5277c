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
# waiting ones. All Wine tests run in one ctest, so that no slot is booked twice.
resources=$scratch/resources.json
printf '{"version": {"major": 1, "minor": 0}, "local": [{"screens": [{"id": "0", "slots": %d}], "cores": [{"id": "0", "slots": %d}]}]}\n' \
  "$jobs" "$jobs" >"$resources"

# A tree that was never configured has no tests to run; said before any cd
# into it would fail with the shell's own words.
require_tree() {
  [ -f "$1/CTestTestfile.cmake" ] && return 0
  echo "test-windows: $1 has not been built (make windows builds it)" >&2
  exit 1
}

# An empty selection fails, here and below: a tree configured for another
# WINDOWS_ARCH, or with WENDLET_WINE_PROGRAMS=OFF, has none of the tests wanted.
require_tree "$root/build/windows"
(cd "$root/build/windows" && ctest --output-on-failure --no-tests=error -j "$jobs" -LE 'wine|emulated')

if chosen emulated; then
  # Where the emulation cannot be had, say why before any test starts.
  "$root/scripts/wine/emulation.sh" true
fi

# What the chosen paths run, as "TREE LABEL": the filter's tests come from
# the x86-64 tree on every path.
x64=$root/build/windows-x64
wanted=("$x64 filter") what="the shipped x86-64 wendlet-cli.exe under wine64"
if chosen i686; then
  wanted+=("$root/build/windows wine") what="the shipped 32-bit programs under 32-bit Wine, $what"
fi
if chosen x86_64; then
  wanted+=("$x64 wine") what="the x86-64 build of the same sources under wine64, $what"
fi
if chosen emulated; then
  wanted+=("$x64 emulated")
  what="$what, the shipped 32-bit editions and the codec's tests under CPU emulation (qemu-i386 in a private namespace), driven from wine64"
fi
trees=() labels=()
for pair in "${wanted[@]}"; do
  tree=${pair% *} label=${pair##* }
  require_tree "$tree"
  count=$(cd "$tree" && ctest -N -L "^$label\$" | sed -n 's/^Total Tests: //p')
  if [ "${count:-0}" -eq 0 ]; then
    echo "test-windows: $tree has no tests labelled $label: configured for another WINDOWS_ARCH, or with WENDLET_WINE_PROGRAMS=OFF?" >&2
    exit 1
  fi
  [[ " ${trees[*]} " == *" $tree "* ]] || trees+=("$tree")
  labels+=("$label")
done

# One CTest project over those trees; its own Testing folder keeps the
# timings that order the next run.
project=$root/build/wine-tests
mkdir -p "$project"
printf 'subdirs(%s)\n' "$(printf '"%s" ' "${trees[@]}")" >"$project/CTestTestfile.cmake"
cd "$project"
selection="^($(IFS='|'; echo "${labels[*]}"))\$"

echo "Wine tests, side by side: $what"
ctest --output-on-failure --no-tests=error -j $((2 * jobs)) --resource-spec-file "$resources" -L "$selection"
if chosen i686 || chosen emulated; then
  grep -a -m 1 '^kernels tested:' Testing/Temporary/LastTest.log
fi
