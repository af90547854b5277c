#!/usr/bin/env bash
# scripts/wine/autogroup-nice.sh gives a new session's autogroup the nice value
# it was started with, and runs the command as it was given. Run as root, also
# as an unprivileged user starting several sessions at once, whose writes the
# kernel limits to one in 100 ms. Skipped (77) on a kernel without autogroups.
set -uo pipefail

[ -e /proc/self/autogroup ] || { echo "no autogroups on this kernel"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Where an unprivileged user can run it, whatever the clone's permissions.
chmod 755 "$work"
install -m 755 "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine/autogroup-nice.sh" "$work/"
passed=0 failed=0

# NICE [USER_PREFIX...]: prints the command's autogroup as the script leaves it
group_nice() {
  local value=$1
  shift
  "$@" nice -n "$value" setsid -w "$work/autogroup-nice.sh" cat /proc/self/autogroup
}

# NAME EXPECTED ACTUAL
expect() {
  if [ "$2" = "$3" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $1: '$3', not '$2'"
  fi
}

for value in 0 10 19; do
  expect "nice $value" "nice $value" "$(group_nice "$value" | cut -d' ' -f2-)"
done
expect "the command's arguments and status" "two words|||3" "$(setsid -w "$work/autogroup-nice.sh" sh -c 'printf "%s|" "$@"; exit 3' sh 'two words' '')|$?"

if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  unprivileged=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  for i in 1 2 3 4 5 6; do
    group_nice 10 "${unprivileged[@]}" >"$work/unprivileged-$i" 2>&1 &
  done
  wait
  for i in 1 2 3 4 5 6; do
    expect "unprivileged, session $i of 6 at once" "nice 10" "$(cut -d' ' -f2- "$work/unprivileged-$i")"
  done
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
