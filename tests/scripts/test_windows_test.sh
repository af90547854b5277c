#!/usr/bin/env bash
# scripts/test-windows.sh over stand-in trees, with the real ctest: each path
# runs its trees' Wine tests in one ctest that books each slot once, never a
# test of another path, and fails when a label that it runs is empty (a tree
# configured for another WINDOWS_ARCH, or without the editions' Wine tests) or
# a tree is missing.
set -uo pipefail

source_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir -p "$tree"
cp -r "$source_root/scripts" "$tree/"
passed=0 failed=0

# A stand-in test records that it ran, and whether its slot was taken already.
cat >"$work/stand-in" <<EOF
#!/bin/sh
echo "\$1" >>"$work/ran"
if mkdir "$work/slot-\$2" 2>/dev/null; then
  sleep 1
  rmdir "$work/slot-\$2"
else
  echo "\$1" >>"$work/overbooked"
fi
[ "\$1" != wine_codec ] || echo "kernels tested: scalar"
EOF
chmod +x "$work/stand-in"

# Writes a tree's tests, each given as NAME:LABEL:RESOURCE (label and resource may be empty).
# Usage: tree_tests FOLDER [TEST...]
tree_tests() {
  local folder=$tree/build/$1 entry name label resource
  shift
  rm -rf "$folder"
  mkdir -p "$folder"
  for entry in "$@"; do
    IFS=: read -r name label resource <<<"$entry"
    echo "add_test($name \"$work/stand-in\" $name ${resource:-none})"
    [ -z "$label" ] || echo "set_tests_properties($name PROPERTIES LABELS $label)"
    [ -z "$resource" ] || echo "set_tests_properties($name PROPERTIES RESOURCE_GROUPS $resource:1)"
  done >"$folder/CTestTestfile.cmake"
}

# NAME WINDOWS_ARCH EXPECTED_STATUS(0 or failed) "EXPECTED_RAN" EXPECTED_OUTPUT_PART
expect() {
  local name=$1 arch=$2 status ran overbooked
  rm -f "$work/ran" "$work/overbooked"
  JOBS=1 WINDOWS_ARCH=$arch "$tree/scripts/test-windows.sh" >"$work/output" 2>&1
  status=$?
  [ "$status" -eq 0 ] || status=failed
  ran=$(sort "$work/ran" 2>/dev/null | tr '\n' ' ')
  overbooked=$(cat "$work/overbooked" 2>/dev/null)
  if [ "$status" = "$3" ] && [ "$ran" = "$4" ] && [ -z "$overbooked" ] && grep -qF -- "$5" "$work/output"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name: status $status, ran '$ran', slots taken twice by '$overbooked'"
    sed 's/^/  output: /' "$work/output"
  fi
}

check=checks:: filter_tests=(wine_cli_tc:filter:screens wine_cli_sc:filter:screens)
editions=(wine_ui_tc:wine:screens wine_codec:wine:screens wine_long_use_tc:wine:cores)

tree_tests windows "$check" "${editions[@]}"
tree_tests windows-x64 "$check" "${filter_tests[@]}"
expect "i686: both trees in one run" i686 0 \
  "checks wine_cli_sc wine_cli_tc wine_codec wine_long_use_tc wine_ui_tc " "kernels tested: scalar"

tree_tests windows "$check"
expect "i686, the editions' Wine tests off" i686 failed "checks " "build/windows has no tests labelled wine"

tree_tests windows "$check" wine_codec:wine:screens
tree_tests windows-x64 "$check" "${filter_tests[@]}" wine_ui_tc:wine:screens wine_long_use_tc:wine:cores
expect "x86_64: the x86-64 tree only" x86_64 0 \
  "checks wine_cli_sc wine_cli_tc wine_long_use_tc wine_ui_tc " "the x86-64 build of the same sources"

tree_tests windows-x64 "$check" "${filter_tests[@]}"
expect "x86_64, the tree configured for i686" x86_64 failed "checks " "build/windows-x64 has no tests labelled wine"

tree_tests windows
expect "no checks of the shipped programs" i686 failed "" "No tests were found"

# A tree never built is named, before anything runs from it.
tree_tests windows-x64 "$check" "${filter_tests[@]}"
rm -rf "$tree/build/windows"
expect "the 32-bit tree not built" i686 failed "" "test-windows: $tree/build/windows has not been built"
tree_tests windows "$check" "${editions[@]}"
rm -rf "$tree/build/windows-x64"
expect "the x86-64 tree not built" i686 failed "checks " "test-windows: $tree/build/windows-x64 has not been built"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
