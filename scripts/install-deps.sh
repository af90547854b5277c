#!/usr/bin/env bash
# Installs, with apt-get, whatever the build and the tests need and this machine lacks.
# Idempotent: packages already present are skipped, and nothing runs when all are there.
# Usage: install-deps.sh native|windows
set -euo pipefail

native=(cmake make g++ clang libclang-rt-14-dev googletest libgtest-dev libbenchmark-dev
        libcurl4-openssl-dev libboost-url1.81-dev python3 php-cli time)
windows=(g++-mingw-w64-i686 mingw-w64-i686-dev wine wine32 xvfb x11-utils x11-apps imagemagick
         locales fonts-wine fonts-arphic-uming fonts-wqy-zenhei)

case "${1:-native}" in
  native) wanted=("${native[@]}") ;;
  windows) wanted=("${native[@]}" "${windows[@]}") ;;
  *) echo "usage: $0 native|windows" >&2; exit 2 ;;
esac

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'; }

missing=()
for pkg in "${wanted[@]}"; do
  installed "$pkg" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}"
if [[ " ${missing[*]} " == *" wine32 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
