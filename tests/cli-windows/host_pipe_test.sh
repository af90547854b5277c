#!/usr/bin/env bash
# The filter between two programs of a shell pipeline, as a Linux user runs
# it under Wine: its standard streams are Linux pipes, not the system's own,
# and Wine tells a write to one whose reader has gone in words of its own.
# A reader that goes away still ends the filter quietly, with status 1.
# Usage: host_pipe_test.sh WENDLET_CLI_EXE (inside scripts/wine-env.sh)
set -euo pipefail

program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Far more than a pipe holds, so the filter is still writing when head leaves.
head -n 400000 < <(yes 'a%41b+c') > "$scratch/input"
failed=0
for mode in "decode" "decode -l" "encode" "encode -l -c gbk"; do
  # shellcheck disable=SC2086 # the mode is words
  set +e
  wine "$program" $mode "$scratch/input" 2> "$scratch/errors" | head -c 5 > "$scratch/first"
  statuses=("${PIPESTATUS[@]}")
  set -e
  case $mode in
    decode*) want='aAb c' ;;
    *) want='a%254' ;;
  esac
  got=$(cat "$scratch/first")
  if [[ ${statuses[0]} != 1 || -s $scratch/errors || $got != "$want" ]]; then
    echo "$mode: status ${statuses[0]} (want 1), first bytes '$got' (want '$want'), errors: $(cat "$scratch/errors")"
    failed=1
  fi
done
exit "$failed"
