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
declare -A groups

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

# Sessions of their own, as Wine makes them, one for the prefix followed and
# one for another: only the first gets the value, within a few rounds.
for name in followed other; do
  cat >"$work/$name" <<SCRIPT
#!/bin/sh
echo \$\$ >"$work/$name.pid"
exec sleep 60
SCRIPT
  chmod +x "$work/$name"
done
nice -n 10 setsid -w "$work/autogroup-nice.sh" --wine-sessions "$work/prefix" sh -c '
  WINEPREFIX=$1/prefix setsid -f "$1/followed"
  WINEPREFIX=$1/other-prefix setsid -f "$1/other"
  for i in $(seq 100); do
    grep -q "nice 10" "/proc/$(cat "$1/followed.pid" 2>/dev/null)/autogroup" 2>/dev/null && break
    sleep 0.1
  done
  sleep 2.5' sh "$work"
for name in followed other; do
  read -r pid <"$work/$name.pid"
  groups[$name]=$(cut -d' ' -f2- "/proc/$pid/autogroup")
  kill "$pid"
done
expect "a session Wine makes for the prefix" "nice 10" "${groups[followed]}"
expect "a session for another prefix" "nice 0" "${groups[other]}"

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
