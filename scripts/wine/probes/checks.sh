#!/usr/bin/env bash
# The checks of check.sh, run inside scripts/wine-env.sh.
# Usage: checks.sh PROBES_DIR EDITION
set -euo pipefail

probes=$1 edition=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
passed=0 failed=0

report() {
  if [ "$1" = ok ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  echo "$1: $2"
}

# FACE HEIGHT CHARSET WEIGHT EXPECTED_TEXT_HEIGHT
expect_text_height() {
  local measured
  measured=$(wine "$probes/font-height.exe" "$1" "$2" "$3" "$4")
  if [[ $measured == *" tmHeight=$5 "* ]]; then report ok "$1 $2 weight $4: $measured"
  else report FAILED "$1 $2 weight $4: expected tmHeight=$5, got $measured"; fi
}

expect_text_height "MS Sans Serif" -11 1 400 13
expect_text_height "MS Sans Serif" -11 1 700 13
expect_text_height "MS Shell Dlg" -11 1 400 13
expect_text_height "新細明體" -16 136 400 16
expect_text_height "新細明體" -15 136 400 15
expect_text_height "宋体" -12 1 700 13

line_count() { wc -l <"$WENDLET_LINK_LOG"; }

# The recorder runs apart from the caller, so its line is awaited, within bounds.
expect_recorded() {
  local address=$1 before recorded deadline
  before=$(line_count)
  wine "$probes/shell-open.exe" "$address" >/dev/null
  deadline=$((SECONDS + 10))
  while [ "$(line_count)" -le "$before" ] && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
  recorded=$(tail -n 1 "$WENDLET_LINK_LOG")
  if [ "$(line_count)" -eq $((before + 1)) ] && [ "$recorded" = "$address" ]; then report ok "recorded '$recorded'"
  else report FAILED "opened '$address', log has '$recorded' after $before lines"; fi
}

expect_recorded 'mailto:a@example.com?Subject=Hello,Tobrin!'
expect_recorded 'http://example.com/x?ln=1'
expect_recorded 'Http://www.example.com'
expect_recorded 'https://Example.com/A%20b'

shot=$(dirname "$WINEPREFIX")/cjk-window.png
coproc probe { wine "$probes/cjk-window.exe"; }
if read -r -t 30 ready <&"${probe[0]}" && [ "$ready" = ready ]; then
  "$here/../screenshot.sh" "$shot"
  echo >&"${probe[1]}"
  wait "$probe_PID"
  report ok "screenshot of Chinese text: $shot"
else
  report FAILED "the CJK probe window did not come up"
fi

echo "$edition: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
