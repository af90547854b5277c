#!/usr/bin/env bash
# The filter as it is installed: by `cmake --install` into a DESTDIR, and from
# its Debian package unpacked into a temporary root. In both, the installed
# command converts and its manual page reads.
# Usage: installed_filter_test.sh NATIVE_BUILD_DIR VERSION
set -uo pipefail

build=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0 failed=0

check() {
  if [ "$2" = "$3" ]; then passed=$((passed + 1)); else
    failed=$((failed + 1))
    echo "FAILED: $1: expected '$3', got '$2'"
  fi
}

# ROOT: the folder under which bin/wendlet-cli and share/man/man1 lie.
smoke_test() {
  local root=$1 where=$2 command=$1/bin/wendlet-cli page=$1/share/man/man1/wendlet-cli.1.gz manual
  check "$where: encode" "$(printf 'a b&c' | "$command" encode)" 'a+b%26c'
  check "$where: encode -c big5" "$(printf '中文' | "$command" encode -c big5)" '%A4%A4%A4%E5'
  check "$where: decode -c gbk" "$(printf '%s' '%D6%D0%CE%C4' | "$command" decode -c gbk)" '中文'
  printf '%s' '%zz' | "$command" decode >/dev/null 2>&1
  check "$where: exit status of a failed decode" "$?" 1
  check "$where: --version" "$("$command" --version)" "wendlet-cli $version"
  manual=$(MANWIDTH=80 LANG=C.UTF-8 man -l "$page" 2>&1)
  for heading in NAME SYNOPSIS OPTIONS "EXIT STATUS" DIAGNOSTICS EXAMPLES; do
    check "$where: manual page has $heading" "$(grep -c "^$heading\$" <<<"$manual")" 1
  done
  check "$where: manual page names the version" "$(grep -c "wendlet-cli $version" <<<"$manual")" 1
  check "$where: manual page lists --version" "$(grep -c '^ *--version$' <<<"$manual")" 1
  # In a locale without Chinese characters, the examples still say what they do.
  manual=$(MANWIDTH=80 LC_ALL=C man -l "$page" 2>&1)
  check "$where: manual page in the C locale warns of nothing" "$(grep -c 'warning' <<<"$manual")" 0
  check "$where: manual page in the C locale spells out the example's bytes" \
    "$(grep -c "printf '\\\\344\\\\270\\\\255\\\\346\\\\226\\\\207' | wendlet-cli encode -c big5 *# %A4%A4%A4%E5" <<<"$manual")" 1
}

DESTDIR=$work/destdir cmake --install "$build" --prefix /opt/wendlet >"$work/install.log" 2>&1 ||
  { echo "FAILED: cmake --install"; cat "$work/install.log"; exit 1; }
smoke_test "$work/destdir/opt/wendlet" "make install"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1 ||
  { echo "FAILED: cpack"; cat "$work/cpack.log"; exit 1; }
package=$(ls "$work"/deb/*.deb)
check "package name" "$(dpkg-deb -f "$package" Package)" wendlet-cli
check "package version" "$(dpkg-deb -f "$package" Version)" "$version"
# Taken from the binary: at least the C library, which every build needs.
depends=$(dpkg-deb -f "$package" Depends)
check "dependencies read off the binary name libc6" "$(grep -c 'libc6' <<<"$depends")" 1
dpkg -x "$package" "$work/root"
smoke_test "$work/root/usr" "Debian package"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
