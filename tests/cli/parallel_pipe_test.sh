#!/usr/bin/env bash
# The filter as a stage of GNU parallel --pipe: a log of many 1 MB blocks of
# mixed UTF-8 and GBK lines, cut into blocks of whole lines for as many
# processes, must come out as one run gives it, with the blocks' --stats
# adding up to that run's.
# Usage: parallel_pipe_test.sh WENDLET_CLI
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 搜索 in UTF-8, 中文 in GBK, an ASCII line, and now and then a line that neither converts.
awk 'BEGIN {
  for (i = 0; i < 120000; i++) {
    if (i % 1000 == 999) print "GET /s?wd=%FF%FE&n=" i " HTTP/1.1";
    else if (i % 3 == 0) print "GET /s?wd=%E6%90%9C%E7%B4%A2&n=" i " HTTP/1.1";
    else if (i % 3 == 1) print "GET /s?wd=%D6%D0%CE%C4&ie=gbk&n=" i " HTTP/1.1";
    else print "GET /index.html?n=" i " HTTP/1.1";
  }
}' > "$work/access.log"
blocks=$(( $(stat -c %s "$work/access.log") / 1000000 ))
[ "$blocks" -ge 4 ] || { echo "the log has $blocks blocks of 1 MB, too few to cut"; exit 1; }

status=0
"$cli" decode -l -c utf-8,gbk --stats "$work/access.log" > "$work/one.out" 2> "$work/one.err" || status=$?
[ "$status" -eq 1 ] || { echo "one run ended with status $status, not 1 for its failing lines"; exit 1; }

# Each process's standard error comes whole, after its output (--group, parallel's default).
status=0
parallel --pipe -k --block 1M "$cli" decode -l -c utf-8,gbk --stats < "$work/access.log" \
  > "$work/parallel.out" 2> "$work/parallel.err" || status=$?
# parallel's status is the number of processes that failed: every block holds failing lines.
[ "$status" -ge "$blocks" ] || { echo "parallel ended with status $status for at least $blocks blocks"; exit 1; }

cmp "$work/one.out" "$work/parallel.out" || { echo "the output under parallel differs from one run's"; exit 1; }

# "wendlet-cli: 79920 lines utf-8, 39960 gbk, 120 unchanged" (ASCII lines count for utf-8), summed over the blocks.
sum_stats() {
  awk '/ lines? utf-8, / { utf8 += $2; gbk += $5; unchanged += $7; n++ }
       END { printf "%d processes: %d utf-8, %d gbk, %d unchanged\n", n, utf8, gbk, unchanged }' "$1"
}
one=$(sum_stats "$work/one.err")
summed=$(sum_stats "$work/parallel.err")
expected="1 processes: 79920 utf-8, 39960 gbk, 120 unchanged"
[ "$one" = "$expected" ] || { echo "one run's stats: $one, not $expected"; exit 1; }
[ "${summed#* processes: }" = "${one#* processes: }" ] || { echo "summed stats: $summed, one run's: $one"; exit 1; }
processes=${summed%% processes*}
[ "$processes" -ge "$blocks" ] || { echo "only $processes processes for $blocks blocks"; exit 1; }
echo "$processes processes under parallel: $summed"
