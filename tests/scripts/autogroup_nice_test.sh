#!/usr/bin/env bash
# scripts/wine/autogroup-nice.sh gives a new session's autogroup the nice value
# it was started with, and runs the command as it was given. Run as root, also
# as an unprivileged user starting several sessions at once, whose writes the
# kernel limits to one in 100 ms. While it follows Wine's sessions, it ends
# with its command: nothing of its session is left once the session's leader
# has ended, however the command ended. A value that cannot be given is told,
# and the command runs. Skipped (77) on a kernel without autogroups.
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

# Prints what is left of the session whose id COMMAND wrote to the file sid,
# once the session's leader has ended, and the script's status.
# Usage: left_of_session COMMAND...
left_of_session() {
  local status
  rm -f "$work/sid"
  nice -n 10 setsid -w "$work/autogroup-nice.sh" --wine-sessions "$work/prefix" "$@" >/dev/null
  status=$?
  echo "$(pgrep -a -s "$(<"$work/sid")")|$status"
}
record_sid='cut -d" " -f6 /proc/self/stat >"$0/sid"'
expect "nothing left when the command ends" "|3" "$(left_of_session sh -c "$record_sid; exit 3" "$work")"
expect "nothing left when the command is killed" "|137" \
  "$(left_of_session sh -c "$record_sid; kill -KILL \$\$" "$work")"
rm -f "$work/sid"
nice -n 10 setsid -w "$work/autogroup-nice.sh" --wine-sessions "$work/prefix" sh -c "$record_sid; exec sleep 60" "$work" &
until [ -s "$work/sid" ]; do sleep 0.05; done
kill -KILL -- "-$(<"$work/sid")"
wait "$!" 2>/dev/null
# A process killed is gone once the kernel has run its end, soon but not at once.
for ((i = 0; i < 200; i++)); do
  left=$(pgrep -a -s "$(<"$work/sid")") || break
  sleep 0.05
done
expect "nothing left when the session is killed" "" "$left"

if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  # Below nice 0 only a privileged process may set an autogroup.
  outcome=$(nice -n -5 setpriv --reuid=65534 --regid=65534 --clear-groups \
    setsid -w "$work/autogroup-nice.sh" --wine-sessions "$work/prefix" sh -c 'echo ran; exit 3' 2>"$work/stderr")
  expect "a value that cannot be given: the command's outcome" "ran|3" "$outcome|$?"
  expect "a value that cannot be given: told" "autogroup-nice: cannot give the session's autogroup nice -5" \
    "$(grep -o "^autogroup-nice: cannot give the session's autogroup nice -5" "$work/stderr")"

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
