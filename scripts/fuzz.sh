#!/usr/bin/env bash
# Runs both fuzz targets of the fuzz tree side by side, each in libFuzzer's
# fork mode over its share of the workers, for the given time, then says
# each target's runs, runs a second and any crash. New inputs go to each
# target's working corpus in the tree (corpus/<name>), never to the committed
# seeds. A crashing input lands in artifacts/<name>/; then both targets stop
# and the failing check's message is shown.
# Usage: fuzz.sh FUZZ_TREE SECONDS WORKERS
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tree=$(cd "$1" && pwd)
seconds=$2
workers=$3

targets=(codec filter)
# The filter's runs cost more a byte (small blocks, two passes, a pipe), and
# a few hundred bytes already outgrow a held pipe's memory.
declare -A longest=([codec]=4096 [filter]=1024)
declare -A share
share[filter]=$((workers / 2 > 0 ? workers / 2 : 1))
share[codec]=$((workers - share[filter] > 0 ? workers - share[filter] : 1))
# A run takes milliseconds; one that takes this long has hung.
timeout=30

# Without a symbolizer the sanitizers' reports give bare addresses; clang 19's
# comes with llvm-19 (scripts/install-deps.sh fuzz).
ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer-19) ||
  { echo "fuzz.sh: no llvm-symbolizer-19; scripts/install-deps.sh fuzz installs it" >&2; exit 1; }
export ASAN_SYMBOLIZER_PATH

# libFuzzer's job folders and the filter's held bytes stay in the tree, also
# when a crash leaves them behind.
export TMPDIR=$tree/tmp
mkdir -p "$TMPDIR"

declare -A pid known
# Each target runs in a session of its own, so that its workers can be
# stopped with it; an interrupted run stops them too.
stop_all() {
  for name in "${!pid[@]}"; do kill -TERM -- "-${pid[$name]}" 2>/dev/null || true; done
}
trap stop_all EXIT
trap 'exit 130' INT TERM

for name in "${targets[@]}"; do
  mkdir -p "$tree/corpus/$name" "$tree/artifacts/$name"
  known[$name]=$(ls "$tree/artifacts/$name")
  setsid "$tree/${name}_fuzzer" -fork="${share[$name]}" -max_total_time="$seconds" -timeout="$timeout" \
    -max_len="${longest[$name]}" -dict="$root/fuzz/$name.dict" -artifact_prefix="$tree/artifacts/$name/" \
    "$tree/corpus/$name" "$root/fuzz/corpus/$name" >"$tree/$name.log" 2>&1 &
  pid[$name]=$!
done
echo "fuzzing for $seconds s over $workers workers, ${share[codec]} for codec_fuzzer and ${share[filter]} for filter_fuzzer; logs in $tree/<name>.log"

# libFuzzer's status lines read "#RUNS: cov: ... time: SECONDSs ...".
runs_of() { grep -a '^#[0-9]*: ' "$tree/$1.log" | tail -n 1 | sed -E 's/^#([0-9]+): .* time: ([0-9]+)s .*/\1 \2/'; }
# Fork mode passes over a corpus input that crashes, so a new artifact is
# looked for as well as the end of a target.
new_artifact() {
  comm -13 <(echo "${known[$1]}" | sort) <(ls "$tree/artifacts/$1" | sort) | head -n 1
}

declare -A status
failed=""
artifact=""
SECONDS=0
next_report=60
while [ ${#pid[@]} -gt 0 ] && [ -z "$failed" ]; do
  sleep 2
  for name in "${!pid[@]}"; do
    artifact=$(new_artifact "$name")
    if [ -n "$artifact" ]; then
      failed=$name
      break
    fi
    if ! kill -0 "${pid[$name]}" 2>/dev/null; then
      code=0
      wait "${pid[$name]}" || code=$?
      status[$name]=$code
      unset "pid[$name]"
      [ "$code" -eq 0 ] || { failed=$name; break; }
    fi
  done
  if [ $SECONDS -ge $next_report ] && [ ${#pid[@]} -gt 0 ]; then
    line="after $SECONDS s:"
    for name in "${targets[@]}"; do
      read -r runs _ <<<"$(runs_of "$name")" || true
      line+=" ${name}_fuzzer ${runs:-0} runs;"
    done
    echo "${line%;}"
    next_report=$((next_report + 60))
  fi
done
for name in "${!pid[@]}"; do
  kill -TERM -- "-${pid[$name]}" 2>/dev/null || true
  wait "${pid[$name]}" || true
  # Its workers end a little after it.
  for _ in $(seq 50); do
    kill -0 -- "-${pid[$name]}" 2>/dev/null || break
    sleep 0.1
  done
  status[$name]=stopped
done
pid=()
[ -z "$failed" ] || status[$failed]=crash

grep -a -m 1 '^kernels tested:' "$tree/codec.log" || true
for name in "${targets[@]}"; do
  read -r runs time <<<"$(runs_of "$name")" || true
  runs=${runs:-0}
  time=${time:-0}
  case "${status[$name]}" in
    0) outcome="no crash" ;;
    crash) outcome="CRASH" ;;
    stopped) outcome="stopped after the other target's crash" ;;
    *) outcome="CRASH (exit status ${status[$name]})" ;;
  esac
  echo "${name}_fuzzer: $runs runs in $time s, $((time > 0 ? runs / time : 0)) runs/s, $outcome"
done

if [ -n "$failed" ]; then
  if [ -n "$artifact" ]; then
    input=$tree/artifacts/$failed/$artifact
    echo "input: $input"
    # Run once more on its own, for the failing check or the sanitizer's
    # report, whose summary names the function and the line.
    report=$("$tree/${failed}_fuzzer" -timeout="$timeout" "$input" 2>&1 || true)
    grep -a -m 1 -E 'check failed|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' <<<"$report" || true
    grep -a -m 1 -E '^SUMMARY: (AddressSanitizer|UndefinedBehaviorSanitizer|LeakSanitizer)' <<<"$report" || true
  fi
  echo "the whole log: $tree/$failed.log"
  exit 1
fi
