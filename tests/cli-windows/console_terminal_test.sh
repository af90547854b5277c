#!/usr/bin/env bash
# The filter on a terminal, as a user at a console meets it: Wine gives a
# program that runs in a pseudo-terminal a console, and tmux shows the
# screen that it makes of what the program writes there. Standard output and
# standard error are the console; the input comes from a pipe.
# Usage: console_terminal_test.sh WENDLET_CLI_EXE (inside scripts/wine-env.sh)
set -euo pipefail

program=$1
scratch=$(mktemp -d)
socket=$scratch/tmux
cleanup() {
  # Fails when the server has ended already, which is fine.
  tmux -S "$socket" kill-server 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# Each run: its input, its arguments; the screen shows its output and its
# exit status after a bar.
runs=(
  "%D6%D0%CE%C4|decode -c gbk"
  "%A4%A4%A4%E5|decode -c big5"
  "%E4%B8%AD%FF|decode"
  "한|encode -c big5"
)
expected='中文|0
中文|0
中�|0
wendlet-cli: cannot convert U+D55C "한" (bytes ED 95 9C) to big5 (at byte 0)
|1
end'

script=$scratch/runs.sh
{
  for run in "${runs[@]}"; do
    printf "printf '%%s' '%s' | wine '%s' %s; echo \"|\$?\"\n" "${run%%|*}" "$program" "${run#*|}"
  done
  echo 'echo end'
  # The pane stays as it is until the screen has been read.
  echo 'exec sleep 600'
} >"$script"

tmux -S "$socket" -f /dev/null new-session -d -x 100 -y 20 "sh '$script'"
screen() { tmux -S "$socket" capture-pane -p | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }
for _ in $(seq 600); do
  if screen | grep -qx end; then break; fi
  sleep 0.5
done
shown=$(screen)
if [ "$shown" != "$expected" ]; then
  echo "the terminal shows:"
  echo "$shown"
  echo "instead of:"
  echo "$expected"
  exit 1
fi
echo "the terminal shows what each run wrote, as characters"
