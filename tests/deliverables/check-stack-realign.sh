#!/usr/bin/env bash
# 32-bit Windows keeps the stack only 4-byte aligned, so every function of the
# 32-bit codec that keeps vector values on its stack must align the stack
# itself first. Holds that against the compiled code, since Wine's stacks may
# happen to be aligned and hide the fault.
# Usage: check-stack-realign.sh LIBRARY.a
set -euo pipefail

library=$1
unaligned=$(i686-w64-mingw32-objdump -d --no-show-raw-insn "$library" | awk '
  function finish() { if (name != "" && uses_stack && !realigns) print name }
  /^[0-9a-f]+ <.*>:$/ { finish(); name = $2; uses_stack = 0; realigns = 0; next }
  /and +\$0xf+[ce]?0,%esp/ { realigns = 1 }
  /%[xy]mm/ && /\(%e(sp|bp)\)/ { uses_stack = 1 }
  END { finish() }')
vector_functions=$(i686-w64-mingw32-objdump -d --no-show-raw-insn "$library" | grep -c '%[xy]mm' || true)
[ "$vector_functions" -gt 0 ] || { echo "$library: holds no vector code; wrong library?" >&2; exit 1; }
if [ -n "$unaligned" ]; then
  echo "$library: these functions keep vector values on a stack they do not align:" >&2
  echo "$unaligned" >&2
  exit 1
fi
echo "$library: every function with vector values on its stack aligns it"
