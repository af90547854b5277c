#!/usr/bin/env bash
# A Wine session ends only the wineservers of prefixes it holds: one that
# stops before it holds the edition's prefix (interrupted while it waits for
# the edition's lock, its wait run out, its Xvfb failed) leaves the session
# that holds it alone, and one that stops while it gives a lock back ends no
# server of that lock. A signal ends a wait at once, and the waiter with it.
# Stand-ins on PATH record what they are asked: wineserver, Xvfb, flock for
# the wait that runs out; the other session is a lock held here. Each case
# runs side by side with the others, in a copy of the scripts of its own, so
# that its build/wine is its own; one that does not end within its limit is
# named and ended.
set -uo pipefail

source_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/stubs" "$work/stubs-wait-runs-out"
case_limit=60

# Each server ended is logged with whether its prefix's lock was held then:
# a lock that this stand-in can take was given back already.
cat >"$work/stubs/wineserver" <<'EOF'
#!/bin/sh
lock=free
flock -n "${WINEPREFIX%/prefix}/lock" true 2>/dev/null || lock=held
echo "${WINEPREFIX:-none} $* $lock" >>"$CASE_FOLDER/wineserver.log"
EOF
# Xvfb names its display on the descriptor of -displayfd and runs until ended,
# or fails at once when XVFB_FAILS is set. It runs in a session of its own,
# out of reach of a signal to the session's group, so it is named after its
# case, to see that the session ended it.
cat >"$work/stubs/Xvfb" <<'EOF'
#!/usr/bin/env bash
[ -z "${XVFB_FAILS:-}" ] || { echo "Xvfb: cannot open the screen" >&2; exit 1; }
while [ $# -gt 0 ] && [ "$1" != -displayfd ]; do shift; done
echo 99 >&"$2"
exec -a "xvfb-stand-in $CASE_FOLDER" sleep 600
EOF
printf '#!/bin/sh\nprintf "C\\nzh_TW.utf8\\nzh_CN.utf8\\n"\n' >"$work/stubs/locale"
# Only the prefix's fingerprint asks Wine and the package database anything.
cat >"$work/stubs/wine" <<'EOF'
#!/bin/sh
[ "$*" != --version ] || { echo wine-stand-in; exit 0; }
echo "wine was not to be started: $*" >&2
exit 1
EOF
printf '#!/bin/sh\n' >"$work/stubs/dpkg-query"
# A wait for a lock gives up at once, as one of 15 minutes would at its end.
cat >"$work/stubs-wait-runs-out/flock" <<EOF
#!/bin/sh
case " \$* " in *" -w "*) exit 1 ;; esac
exec $(command -v flock) "\$@"
EOF
chmod +x "$work"/stubs*/*

# Runs a session of FOLDER's tree in the background, as a job of its own (so
# that it gets signals as a terminal's Ctrl-C would bring them, to its whole
# group), and sends SIGNAL once its wait for the other session's lock has
# started: once a flock of its group waits, not merely once the session says
# that it will. SIGNAL goes to the group, or with ":alone" to the script
# only, as a program that ends it by its process id sends it. Prints the
# session's status; fails when its Xvfb or anything of its group outlives it.
# Usage: run_session FOLDER STUB_DIRS SIGNAL[:alone]|none XVFB_FAILS WINE_ENV_ARGUMENTS...
run_session() {
  local folder=$1 stubs=$2 signal=$3 xvfb_fails=$4 pid watchdog status target left
  shift 4
  set -m
  PATH=$stubs:$PATH WINDOWS_ARCH=i686 XVFB_FAILS=$xvfb_fails CASE_FOLDER=$folder \
    WENDLET_LINK_LOG=$folder/links.log \
    "$folder/tree/scripts/wine-env.sh" "$@" -- true >"$folder/stdout" 2>"$folder/stderr" {other_session}>&- &
  pid=$!
  set +m
  (
    exec </dev/null >/dev/null 2>&1 {other_session}>&-
    trap 'kill "$sleeper"; exit' TERM
    sleep "$case_limit" &
    sleeper=$!
    wait "$sleeper"
    touch "$folder/hung"
    kill -KILL -- "-$pid"
  ) &
  watchdog=$!
  if [ "$signal" != none ]; then
    until pgrep -g "$pid" -f '^flock -w ' >/dev/null || ! kill -0 "$pid" 2>/dev/null; do
      sleep 0.05
    done
    target=-$pid
    [[ $signal != *:alone ]] || target=$pid
    kill "-${signal%:alone}" -- "$target" 2>/dev/null
  fi
  wait "$pid"
  status=$?
  kill "$watchdog" 2>/dev/null
  wait "$watchdog"
  echo "$status"
  if xvfb=$(pgrep -fx "xvfb-stand-in $folder 600"); then
    kill $xvfb
    echo "left running: its Xvfb" >>"$folder/stderr"
    return 1
  fi
  left=$(pgrep -a -g "$pid") || return 0
  echo "left running: $left" >>"$folder/stderr"
  return 1
}

# Prints the servers that FOLDER's session ended; fails when it ended one
# whose lock it no longer held.
ended_servers() {
  awk '$2 == "-k" { print $1 }' "$1/wineserver.log" 2>/dev/null |
    sed "s|^$1/tree/build/wine/||" | sort | tr '\n' ' '
  ! awk '$2 == "-k" && $3 == "free"' "$1/wineserver.log" 2>/dev/null | grep -q .
}

# Runs one case in the background, in a tree of its own whose Traditional
# edition's prefix another session holds; its outcome lands in its folder's
# "failure" (empty when it passed). EXPECTED_ENDED_PREFIXES "any" takes any
# that the session held.
# Usage: start_case ID DESCRIPTION SIGNAL XVFB_FAILS STUB_DIRS EXPECTED_STATUS
#                   "EXPECTED_ENDED_PREFIXES" WINE_ENV_ARGUMENTS...
cases=()
start_case() {
  local id=$1 description=$2 signal=$3 xvfb_fails=$4 stubs=$5 expected_status=$6 expected=$7
  local folder=$work/cases/$id states=$work/cases/$id/tree/build/wine
  shift 7
  cases+=("$id")
  mkdir -p "$folder/tree" "$states/tc/prefix" "$states/tc-ppi120/prefix" "$states/sc/prefix" \
    "$states/instances/probe/prefix"
  cp -r "$source_root/scripts" "$folder/tree/"
  # A prefix is "built" by a stand-in that builds nothing.
  printf '#!/bin/sh\n' >"$folder/tree/scripts/wine/make-prefix.sh"
  echo "$description" >"$folder/description"
  (
    exec {other_session}>"$states/tc/lock"
    flock -n "$other_session" || { echo "cannot take the stand-in session's lock" >"$folder/failure"; exit; }
    status=$(run_session "$folder" "$stubs" "$signal" "$xvfb_fails" "$@")
    sessions_group_ended=$?
    [ "$expected_status" != signalled ] || { expected_status=0; [ ! -e "$folder/signalled" ] || expected_status=143; }
    if [ -e "$folder/hung" ]; then
      echo "still running after $case_limit s; ended"
    elif ! ended=$(ended_servers "$folder") || [ "$sessions_group_ended" -ne 0 ] ||
      [ "$status" != "$expected_status" ] || { [ "$expected" != any ] && [ "$ended" != "$expected" ]; }; then
      echo "status $status (expected $expected_status), servers ended '$ended' (expected '$expected'); their locks then:"
      sed 's/^/  /' "$folder/wineserver.log" 2>/dev/null
      sed 's/^/  stderr: /' "$folder/stderr"
    fi >"$folder/failure"
  ) &
}

wait_stubs=$work/stubs-wait-runs-out:$work/stubs
start_case int "interrupted while waiting" INT "" "$work/stubs" 130 "instances/probe/prefix " tc --instance probe
start_case term "terminated while waiting" TERM "" "$work/stubs" 143 "instances/probe/prefix " tc --instance probe
start_case hup "hung up while waiting" HUP "" "$work/stubs" 129 "instances/probe/prefix " tc --instance probe
start_case alone "terminated alone while waiting" TERM:alone "" "$work/stubs" 143 "instances/probe/prefix " \
  tc --instance probe
start_case wait "its wait run out" none "" "$wait_stubs" 1 "instances/probe/prefix " tc --instance probe
start_case xvfb "its Xvfb failed" none 1 "$work/stubs" 1 "instances/probe/prefix " tc --instance probe
start_case variant "its Xvfb failed, a variant" none 1 "$work/stubs" 1 "instances/probe/prefix " \
  tc --ppi 120 --instance probe
# A session that holds its edition's prefix ends that prefix's server.
start_case edition "holding the edition, its Xvfb failed" none 1 "$work/stubs" 1 "sc/prefix " sc

# A signal at each step of giving a lock back: the session stops there and
# ends no server whose lock it gave back already. The sc edition's prefix is
# free, so the instance takes its lock, copies it and gives it back. Before
# the Nth command run in release_lock the session sends itself TERM; a step
# past the last is a session that runs to its end.
cat >"$work/signal-in-release" <<'EOF'
set -o functrace
commands_seen=0
trap '[ "${FUNCNAME[0]:-}" != release_lock ] || {
  commands_seen=$((commands_seen + 1))
  [ "$commands_seen" -ne "$SIGNAL_AT" ] || { touch "$CASE_FOLDER/signalled"; kill -TERM $$; }
}' DEBUG
EOF
release_steps=6
for ((at = 1; at <= release_steps; at++)); do
  BASH_ENV=$work/signal-in-release SIGNAL_AT=$at start_case "release-$at" \
    "signal at step $at of giving a lock back" none "" "$work/stubs" signalled any sc --instance probe
done

wait
passed=0 failed=0 signalled=0
for id in "${cases[@]}"; do
  [ ! -e "$work/cases/$id/signalled" ] || signalled=$((signalled + 1))
  if [ -s "$work/cases/$id/failure" ]; then
    failed=$((failed + 1))
    echo "FAILED: $(<"$work/cases/$id/description"): $(<"$work/cases/$id/failure")"
  else
    passed=$((passed + 1))
  fi
done
# Giving a lock back has steps, and fewer than the cases cover.
if [ "$signalled" -lt 2 ] || [ "$signalled" -ge "$release_steps" ]; then
  failed=$((failed + 1))
  echo "FAILED: giving a lock back: $signalled of $release_steps steps signalled"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
