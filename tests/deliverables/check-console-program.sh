#!/usr/bin/env bash
# Checks the command-line filter as it ships: a 64-bit (PE32+) x86-64 console
# program that imports only Windows system libraries, so that it runs from
# cmd.exe on a bare 64-bit Windows and its output goes to the console or a pipe.
# Usage: check-console-program.sh PROGRAM.exe
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 PROGRAM.exe" >&2; exit 2; }
program=$1
fail() { echo "$program: $*" >&2; exit 1; }

imports=$("$(dirname "$0")/check-system-imports.sh" "$program")
headers=$(x86_64-w64-mingw32-objdump -p "$program")
"$(dirname "$0")/check-pe-format.sh" "$program" PE32+ x86-64
grep -qE '^Subsystem\s+00000003' <<<"$headers" || fail "is not a console program: $(grep '^Subsystem' <<<"$headers")"
echo "$program: imports $imports, PE32+ for x86-64, console subsystem"
