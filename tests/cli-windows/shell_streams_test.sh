#!/usr/bin/env bash
# The filter's standard streams as a Linux shell hands them to it under
# Wine: pipes and files of Linux, not the system's own, which Wine tells of
# in words of its own.
# Usage: shell_streams_test.sh WENDLET_CLI_EXE (inside scripts/wine-env.sh)
set -euo pipefail

program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Far more than a pipe holds, so the filter is still writing when a reader leaves.
head -n 400000 < <(yes 'a%41b+c') > "$scratch/input"
failed=0
fail() {
  echo "$*"
  failed=1
}

# A reader that goes away ends the filter quietly, with status 1.
for mode in "decode" "decode -l" "encode" "encode -l -c gbk"; do
  set +e
  # shellcheck disable=SC2086 # the mode is words
  wine "$program" $mode "$scratch/input" 2> "$scratch/errors" | head -c 5 > "$scratch/first"
  status=${PIPESTATUS[0]}
  set -e
  case $mode in
    decode*) want='aAb c' ;;
    *) want='a%254' ;;
  esac
  got=$(cat "$scratch/first")
  [[ $status == 1 && ! -s $scratch/errors && $got == "$want" ]] ||
    fail "$mode into a pipe read 5 bytes: status $status (want 1), '$got' (want '$want'), errors: $(cat "$scratch/errors")"
done

# A file that is both the input and the output, by name or as standard input,
# is refused before a byte is written, as cat refuses it. Were it not, the
# file would grow without end: a limit stops it far before the disk is full.
size=$(stat -c %s "$scratch/input")
for run in "encode f|>>" "decode -l f|1<>" "decode f|>>" "decode|<>>"; do
  cp "$scratch/input" "$scratch/f"
  command=${run%%|*}
  case ${run#*|} in
    '>>') (cd "$scratch" && ulimit -f $((size / 256)) && set +e; wine "$program" $command >> f 2> errors; echo $? > status) ;;
    '1<>') (cd "$scratch" && ulimit -f $((size / 256)) && set +e; wine "$program" $command 1<> f 2> errors; echo $? > status) ;;
    '<>>') (cd "$scratch" && ulimit -f $((size / 256)) && set +e; wine "$program" $command < f >> f 2> errors; echo $? > status) ;;
  esac
  case $command in
    *" f") want="wendlet-cli: 'f': input file is output file" ;;
    *) want="wendlet-cli: standard input: input file is output file" ;;
  esac
  status=$(cat "$scratch/status")
  errors=$(cat "$scratch/errors")
  now=$(stat -c %s "$scratch/f")
  [[ $status == 1 && $errors == "$want" && $now == "$size" ]] &&
    cmp -s "$scratch/f" "$scratch/input" ||
    fail "$command (${run#*|} f): status $status (want 1), size $now (want $size), errors: '$errors' (want '$want')"
done
exit "$failed"
