#!/usr/bin/env bash
# The choice between the 32-bit, the x86-64 and the emulated Wine paths, probed
# with stand-ins for the i386 loader: one the kernel refuses to execute, one
# that fails, none. The output is the path, its programs and the test paths.
set -uo pipefail

arch_sh=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine" && pwd)/arch.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0 failed=0

# An ELF header for a machine no kernel runs: execve fails with ENOEXEC.
printf '\177ELF\001\001\001\000\000\000\000\000\000\000\000\000\002\000\377\000\001\000\000\000' >"$work/refused"
head -c 64 /dev/zero >>"$work/refused"
printf '#!/bin/sh\necho "loader broke" >&2\nexit 3\n' >"$work/failing"
chmod +x "$work/refused" "$work/failing"

# LOADER FORCED EXPECTED_STATUS EXPECTED_STDOUT EXPECTED_STDERR_PART
expect() {
  local out err status
  out=$(WINDOWS_ARCH=$2 i386_loader=$1 bash -c 'source "$0"; echo "$WINDOWS_ARCH $windows_bin $wine_test_paths"' "$arch_sh" 2>"$work/err")
  status=$?
  err=$(<"$work/err")
  if [ "$status" = "$3" ] && [[ $out == $4 ]] && [[ $err == *"$5"* ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: loader $1, WINDOWS_ARCH '$2': status $status, out '$out', err '$err'"
  fi
}

expect /lib/ld-linux.so.2 i686 0 "i686 */build/bin i686" ""
expect "$work/refused" x86_64 0 "x86_64 */build/bin/x64 x86_64" ""
expect "$work/refused" "" 0 "x86_64 */build/bin/x64 x86_64 emulated" "this machine runs no 32-bit x86 code"
expect "$work/refused" i686 0 "i686 */build/bin i686" ""
expect /lib/ld-linux.so.2 emulated 0 "emulated */build/bin emulated" ""
expect "$work/failing" "" 1 "" "loader broke"
expect "$work/missing" "" 1 "" "is missing"
expect "$work/refused" arm 2 "" "i686, x86_64 or emulated"
[ -x /lib/ld-linux.so.2 ] && /lib/ld-linux.so.2 --version >/dev/null 2>&1 &&
  expect /lib/ld-linux.so.2 "" 0 "i686 */build/bin i686" ""

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
