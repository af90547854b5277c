#!/usr/bin/env bash
# Checks that a built program imports only Windows system libraries, so that
# it starts on a bare Windows; prints what it imports.
# Usage: check-system-imports.sh PROGRAM.exe
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 PROGRAM.exe" >&2; exit 2; }
program=$1

# The x86-64 objdump reads 32-bit and 64-bit programs alike.
imports=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
[ -n "$imports" ] || { echo "$program: imports nothing; not a program?" >&2; exit 1; }
for dll in $imports; do
  case "$dll" in
    kernel32.dll | user32.dll | gdi32.dll | shell32.dll | comctl32.dll | msimg32.dll | msvcrt.dll) ;;
    *) echo "$program: imports $dll, which is not a Windows system library" >&2; exit 1 ;;
  esac
done
echo $imports
