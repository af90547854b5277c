#!/usr/bin/env bash
# Checks the kind of a Windows program from its own headers: the optional
# header's magic (PE32 or PE32+) and the machine it is for.
# Usage: check-pe-format.sh PROGRAM.exe PE32|PE32+ i386|x86-64
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: $0 PROGRAM.exe PE32|PE32+ i386|x86-64" >&2; exit 2; }
python3 - "$@" <<'PY'
import struct, sys

program, wanted_format, wanted_machine = sys.argv[1:]
formats = {0x10B: "PE32", 0x20B: "PE32+"}
machines = {0x14C: "i386", 0x8664: "x86-64", 0xAA64: "arm64"}
with open(program, "rb") as f:
    image = f.read(4096)
(pe,) = struct.unpack_from("<I", image, 0x3C)
if image[:2] != b"MZ" or image[pe:pe + 4] != b"PE\0\0":
    sys.exit(f"{program}: is not a Windows program")
(machine,) = struct.unpack_from("<H", image, pe + 4)
(magic,) = struct.unpack_from("<H", image, pe + 24)
found = (formats.get(magic, f"magic {magic:#x}"), machines.get(machine, f"machine {machine:#x}"))
if found != (wanted_format, wanted_machine):
    sys.exit(f"{program}: is {found[0]} for {found[1]}, not {wanted_format} for {wanted_machine}")
PY
