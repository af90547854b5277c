#!/usr/bin/env bash
# The Traditional edition's start-up and one 1 MiB conversion under Wine, with
# the build that runs on this machine (scripts/wine/arch.sh).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/wine/arch.sh"
# The benchmarks are built on demand, in the tree whose editions this Wine runs.
tree=$root/build/windows
[ "$WINDOWS_ARCH" != x86_64 ] || tree=$root/build/windows-x64
cmake --build "$tree" --target wine-bench -j "$(nproc)"
exec "$root/scripts/wine-env.sh" tc --desktop -- wine "$windows_bin/wendlet-wine-bench-tc.exe"
