#!/usr/bin/env bash
# Gives the scheduler's autogroup of the session it runs in the nice value it
# was started with, then runs COMMAND. With autogroups every session is a
# group of its own at nice 0, and a process's nice value ranks it only within
# its group, so a session started under `nice -n 10 setsid` would otherwise
# take as much of a core as any other.
# Usage: setsid autogroup-nice.sh [--wine-sessions PREFIX] COMMAND [ARGS...]
#   --wine-sessions PREFIX  while COMMAND runs, also give that value, every two
#                   seconds, to the sessions that Wine makes of its own among
#                   the processes of the prefix PREFIX: its wineserver and each
#                   program it starts without standard handles
set -euo pipefail

usage() { echo "usage: $0 [--wine-sessions PREFIX] COMMAND [ARGS...]" >&2; exit 2; }
prefix=""
if [ "${1:-}" = --wine-sessions ]; then
  [ $# -ge 2 ] || usage
  prefix=$2
  shift 2
fi
[ $# -ge 1 ] || usage
wanted=$(nice)

# Gives the autogroup FILE names the wanted nice value; on failure prints why.
# Unprivileged writes are limited to one in 100 ms on the whole machine, and
# several sessions start at once.
# Usage: give_nice FILE
give_nice() {
  local file=$1 current reason tries=0
  read -r _ _ current <"$file" || return 1
  until [ "$current" = "$wanted" ] || reason=$(LC_ALL=C; { echo "$wanted" >"$file"; } 2>&1); do
    if [[ $reason != *"temporarily unavailable"* ]] || ((++tries >= 50)); then
      echo "$reason"
      return 1
    fi
    sleep 0.1
  done
}

# The sessions Wine makes are new ones, each at nice 0, and nothing tells when
# one starts; a session's leader carries the prefix it was started for.
follow_wine_sessions() {
  local file pid stat sid reason
  for file in $(grep -lszxF "WINEPREFIX=$prefix" /proc/[0-9]*/environ); do
    pid=${file#/proc/} pid=${pid%/environ}
    read -r stat 2>/dev/null <"/proc/$pid/stat" || continue
    read -r _ _ _ sid _ <<<"${stat##*) }"
    [ "$sid" = "$pid" ] || continue
    # A process that has ended meanwhile needs nothing.
    reason=$(give_nice "/proc/$pid/autogroup" 2>&1) || [ ! -e "/proc/$pid" ] ||
      echo "autogroup-nice: cannot give the session of process $pid nice $wanted: $reason" >&2
  done
}

# Runs COMMAND as this script's child and follows Wine's sessions every two
# seconds until it ends, then ends with its status: as its parent, this
# script learns of its end at once and from no process id that could be
# another's by then. The pause between rounds keeps none of the caller's
# descriptors and is ended with the command.
run_following_wine_sessions() {
  local command pause="" ended status
  # A background job would ignore INT and QUIT; the command gets them as it
  # would have run in the foreground.
  ( trap - INT QUIT; exec "$@" ) <&0 &
  command=$!
  # A signal sent to this script alone goes on to the command.
  trap 'kill -INT "$command" 2>/dev/null' INT
  trap 'kill -TERM "$command" 2>/dev/null' TERM
  trap 'kill -HUP "$command" 2>/dev/null' HUP
  while :; do
    if [ -z "$pause" ]; then
      sleep 2 </dev/null >/dev/null 2>&1 &
      pause=$!
    fi
    ended=""
    status=0
    # Quiet: the shell would report a command ended by a signal as "Killed".
    wait -n -p ended "$command" "$pause" 2>/dev/null || status=$?
    if [ "$ended" = "$command" ]; then
      break
    elif [ "$ended" = "$pause" ]; then
      pause=""
      follow_wine_sessions
    fi
  done
  [ -z "$pause" ] || { kill "$pause"; wait "$pause" 2>/dev/null || true; }
  exit "$status"
}

# A kernel without autogroups has no such file, and the nice value alone
# counts. A value not given is the harness's failure, not the command's: it
# is told, and the command runs.
if [ -e /proc/self/autogroup ]; then
  reason=$(give_nice /proc/self/autogroup) ||
    echo "autogroup-nice: cannot give the session's autogroup nice $wanted: $reason" >&2
  if [ -n "$prefix" ] && [ "$wanted" -ne 0 ]; then
    run_following_wine_sessions "$@"
  fi
fi
exec "$@"
