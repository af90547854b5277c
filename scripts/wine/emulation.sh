#!/usr/bin/env bash
# Runs COMMAND where 32-bit x86 programs execute under CPU emulation, on a
# machine whose kernel refuses them: in a private user and mount namespace,
# whose own binfmt_misc hands i386 ELF files to qemu-i386 (unpacked into
# build/emulator by scripts/install-deps.sh). The machine's own binfmt_misc
# is never touched. Needs Linux 6.7 or later, where every user namespace can
# have a binfmt_misc of its own. Stops with the reason when that cannot be had.
# Usage: emulation.sh COMMAND [ARGS...]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
qemu=$root/build/emulator/usr/bin/qemu-i386-static
die() { echo "emulation: $*" >&2; exit 1; }
[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
[ -x "$qemu" ] || die "$qemu is missing (scripts/install-deps.sh windows unpacks it)"

inside() {
  local binfmt=/proc/sys/fs/binfmt_misc reason
  reason=$(mount -t binfmt_misc binfmt_misc "$binfmt" 2>&1) ||
    die "no binfmt_misc of its own in a user namespace (Linux $(uname -r); 6.7 or later has one): $reason"
  # The usual i386 magic and mask: ELF, 32-bit, little-endian, an executable
  # or a shared object, machine 3. F opens the emulator now, so that it
  # serves every mount namespace below; C runs set-id programs as such.
  local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  local mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  reason=$(echo ":wendlet-i386:M::$magic:$mask:$qemu:FOC" 2>&1 >"$binfmt/register") ||
    die "cannot register $qemu for i386 programs: $reason"
  reason=$(/lib/ld-linux.so.2 --version 2>&1) || die "the emulator does not run i386 programs: $reason"
  exec "$@"
}

if [ "${WENDLET_EMULATION:-}" = inside ]; then
  inside "$@"
fi
reason=$(unshare --user --map-root-user --mount true 2>&1) || die "cannot make a private user namespace: $reason"
export WENDLET_EMULATION=inside
exec unshare --user --map-root-user --mount --fork "$0" "$@"
