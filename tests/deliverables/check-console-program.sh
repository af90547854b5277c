#!/usr/bin/env bash
# Checks the command-line filter as it ships: a 32-bit console program that
# imports only Windows system libraries, so that it runs from cmd.exe on a
# bare Windows and its output goes to the console or a pipe.
# Usage: check-console-program.sh PROGRAM.exe
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 PROGRAM.exe" >&2; exit 2; }
program=$1
fail() { echo "$program: $*" >&2; exit 1; }

imports=$("$(dirname "$0")/check-system-imports.sh" "$program")
headers=$(i686-w64-mingw32-objdump -p "$program")
grep -q 'file format pei-i386' <<<"$headers" || fail "is not a 32-bit Windows program"
grep -qE '^Subsystem\s+00000003' <<<"$headers" || fail "is not a console program: $(grep '^Subsystem' <<<"$headers")"
echo "$program: imports $imports, 32-bit, console subsystem"
