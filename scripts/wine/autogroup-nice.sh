#!/usr/bin/env bash
# Gives the scheduler's autogroup of the session it runs in the nice value it
# was started with, then runs COMMAND. With autogroups every session is a
# group of its own at nice 0, and a process's nice value ranks it only within
# its group, so a session started under `nice -n 10 setsid` would otherwise
# take as much of a core as any other.
# Usage: setsid autogroup-nice.sh COMMAND [ARGS...]
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
group=/proc/self/autogroup

# A kernel without autogroups has no such file, and the nice value alone counts.
if [ -e "$group" ]; then
  wanted=$(nice)
  read -r _ _ current <"$group"
  tries=0
  # Unprivileged writes are limited to one in 100 ms on the whole machine,
  # and several sessions start at once.
  until [ "$current" = "$wanted" ] || reason=$(LC_ALL=C; { echo "$wanted" >"$group"; } 2>&1); do
    if [[ $reason != *"temporarily unavailable"* ]] || ((++tries >= 50)); then
      echo "autogroup-nice: cannot give the session's autogroup nice $wanted: $reason" >&2
      exit 1
    fi
    sleep 0.1
  done
fi
exec "$@"
