#!/usr/bin/env bash
# Puts the three programs (both 32-bit editions and the x86-64 command-line
# filter), the user README and their checksums in build/dist/,
# and a zip of them whose bytes depend only on theirs.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dist=$root/build/dist
rm -rf "$dist" && mkdir -p "$dist"
programs=(wendlet-tc.exe wendlet-sc.exe wendlet-cli.exe)
files=("${programs[@]}" README.txt)
for program in "${programs[@]}"; do cp "$root/build/bin/$program" "$dist/"; done
cp "$root/dist/README.txt" "$dist/"
(cd "$dist" && sha256sum "${files[@]}" > SHA256SUMS)
python3 - "$dist" "${files[@]}" SHA256SUMS <<'PY'
import sys, zipfile
dist, names = sys.argv[1], sys.argv[2:]
with zipfile.ZipFile(f"{dist}/wendlet-1.0.zip", "w", zipfile.ZIP_DEFLATED) as archive:
    for name in names:
        # A fixed date and mode, so that the same files give the same zip.
        entry = zipfile.ZipInfo(f"wendlet-1.0/{name}", date_time=(1980, 1, 1, 0, 0, 0))
        entry.external_attr = 0o644 << 16
        entry.compress_type = zipfile.ZIP_DEFLATED
        with open(f"{dist}/{name}", "rb") as source:
            archive.writestr(entry, source.read())
PY
ls -1 "$dist"/*
