#!/usr/bin/env bash
# Installs, with apt-get, whatever the build and the tests need and this machine lacks.
# Idempotent: packages already present are skipped, and nothing runs when all are there.
# "windows" adds both cross compilers and wine64, which runs the x86-64 filter on
# every machine, and the Wine of each path the editions' runs take here
# (scripts/wine/arch.sh): 32-bit Wine where this machine executes 32-bit x86 code;
# for the emulated path 32-bit Wine beside wine64 and qemu-i386, unpacked into
# build/emulator, never installed: installing it would register it for the whole
# machine. "fuzz" is only what the fuzz tree needs: clang 19 and its fuzzer
# runtime, as Debian's default clang (14) miscompiles libstdc++'s
# `if consteval` in our C++ mode (fuzz/constant_evaluation_check.cmake refuses it),
# and llvm-19 for its llvm-symbolizer-19, through which the sanitizers' reports
# name functions and lines.
# Usage: install-deps.sh native|windows|fuzz
set -euo pipefail

native=(cmake make g++ googletest libgtest-dev libbenchmark-dev
        libcurl4-openssl-dev libboost-url1.81-dev python3 dpkg-dev man-db php-cli time parallel)
# libc6-i386 holds the i386 loader that tells whether 32-bit code runs here.
windows=(g++-mingw-w64-i686 mingw-w64-i686-dev g++-mingw-w64-x86-64 mingw-w64-x86-64-dev wine wine64 libc6-i386 xvfb x11-utils x11-apps imagemagick
         locales fonts-wine fonts-arphic-uming fonts-wqy-zenhei tmux)
fuzz=(cmake make clang-19 libclang-rt-19-dev llvm-19)
wine_i686=(wine wine32)
wine_emulated=(wine32:i386)
emulator=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/emulator

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'; }

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
updated=false

# Builds in two clones on one machine get here at once; apt refuses a second
# apt-get while the first holds its lists, so each waits for the other.
apt_lock=${TMPDIR:-/tmp}/wendlet-apt.lock
apt_get() { flock -w 900 "$apt_lock" "$@" -o DPkg::Lock::Timeout=900; }

install_missing() {
  local missing=() pkg
  for pkg in "$@"; do
    installed "$pkg" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "installing: ${missing[*]}"
  if [[ " ${missing[*]} " =~ " wine32"(:i386)?" " ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
    updated=false
  fi
  $updated || apt_get $sudo apt-get update -qq
  updated=true
  DEBIAN_FRONTEND=noninteractive apt_get $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

unpack_emulator() {
  [ -x "$emulator/usr/bin/qemu-i386-static" ] && return
  echo "unpacking qemu-user-static into $emulator"
  local download
  download=$(mktemp -d)
  chmod 755 "$download"
  $updated || apt_get $sudo apt-get update -qq
  updated=true
  # As root apt would hand the download to its sandbox user, who cannot write here.
  local as_user=()
  [ "$(id -u)" -ne 0 ] || as_user=(-o APT::Sandbox::User=root)
  (cd "$download" && apt_get apt-get download -qq "${as_user[@]}" qemu-user-static)
  mkdir -p "$emulator"
  dpkg -x "$download"/qemu-user-static_*.deb "$emulator"
  rm -rf "$download"
}

case "${1:-native}" in
  native) install_missing "${native[@]}" ;;
  windows)
    install_missing "${native[@]}" "${windows[@]}"
    arch_quiet=true
    source "$(dirname "${BASH_SOURCE[0]}")/wine/arch.sh"
    case "$wine_test_paths" in
      i686) install_missing "${wine_i686[@]}" ;;
      *emulated)
        install_missing "${wine_emulated[@]}"
        unpack_emulator
        ;;
    esac
    ;;
  fuzz) install_missing "${fuzz[@]}" ;;
  *) echo "usage: $0 native|windows|fuzz" >&2; exit 2 ;;
esac
