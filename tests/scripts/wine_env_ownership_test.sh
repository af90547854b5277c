#!/usr/bin/env bash
# A Wine session ends only the wineservers of prefixes it holds: one that
# stops before it holds the edition's prefix (interrupted while it waits for
# the edition's lock, its wait run out, its Xvfb failed) leaves the session
# that holds it alone. Stand-ins on PATH record what they are asked: wineserver,
# Xvfb, flock for the wait that runs out; the other session is a lock held
# here. The scripts run from a copy, so that build/wine is this test's own.
set -uo pipefail

source_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree states=$work/tree/build/wine
mkdir -p "$tree" "$work/stubs" "$work/stubs-wait-runs-out"
cp -r "$source_root/scripts" "$tree/"
passed=0 failed=0

cat >"$work/stubs/wineserver" <<EOF
#!/bin/sh
echo "\${WINEPREFIX:-none} \$*" >>"$work/wineserver.log"
EOF
# Xvfb names its display on the descriptor of -displayfd and runs until ended,
# or fails at once when XVFB_FAILS is set.
cat >"$work/stubs/Xvfb" <<'EOF'
#!/usr/bin/env bash
[ -z "${XVFB_FAILS:-}" ] || { echo "Xvfb: cannot open the screen" >&2; exit 1; }
while [ $# -gt 0 ] && [ "$1" != -displayfd ]; do shift; done
echo 99 >&"$2"
exec sleep 600
EOF
printf '#!/bin/sh\nprintf "C\\nzh_TW.utf8\\nzh_CN.utf8\\n"\n' >"$work/stubs/locale"
printf '#!/bin/sh\necho "wine was not to be started: $*" >&2\nexit 1\n' >"$work/stubs/wine"
# A wait for a lock gives up at once, as one of 15 minutes would at its end.
cat >"$work/stubs-wait-runs-out/flock" <<EOF
#!/bin/sh
case " \$* " in *" -w "*) exit 1 ;; esac
exec $(command -v flock) "\$@"
EOF
chmod +x "$work"/stubs*/*

# The other session: it holds the Traditional edition's prefix, whose server runs.
mkdir -p "$states/tc/prefix" "$states/tc-ppi120/prefix" "$states/sc/prefix" "$states/instances/probe/prefix"
exec {other_session}>"$states/tc/lock"
flock -n "$other_session" || { echo "cannot take the stand-in session's lock"; exit 1; }

# Runs a session in the background, as a job of its own (so that it gets
# signals as a terminal's Ctrl-C would bring them, to its whole group), and
# sends SIGNAL once it says that it waits for the other session.
# Usage: run_session STUB_DIRS SIGNAL|none XVFB_FAILS WINE_ENV_ARGUMENTS...
run_session() {
  local stubs=$1 signal=$2 xvfb_fails=$3 pid tries=0
  shift 3
  set -m
  PATH=$stubs:$PATH WINDOWS_ARCH=i686 XVFB_FAILS=$xvfb_fails WENDLET_LINK_LOG=$work/links.log \
    "$tree/scripts/wine-env.sh" "$@" -- true 2>"$work/stderr" {other_session}>&- &
  pid=$!
  set +m
  if [ "$signal" != none ]; then
    until grep -q 'waiting for another tc session' "$work/stderr" 2>/dev/null; do
      ((++tries <= 600)) || break
      sleep 0.1
    done
    kill "-$signal" -- "-$pid"
  fi
  wait "$pid"
}

# NAME SIGNAL XVFB_FAILS STUB_DIRS "EXPECTED_ENDED_PREFIXES" WINE_ENV_ARGUMENTS...
expect() {
  local name=$1 signal=$2 xvfb_fails=$3 stubs=$4 expected=$5 status ended
  shift 5
  : >"$work/wineserver.log"
  run_session "$stubs" "$signal" "$xvfb_fails" "$@"
  status=$?
  ended=$(awk '$2 == "-k" { print $1 }' "$work/wineserver.log" | sed "s|^$states/||" | sort | tr '\n' ' ')
  if [ "$status" -ne 0 ] && [ "$ended" = "$expected" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name: status $status, servers ended: '$ended', not '$expected'"
    sed 's/^/  stderr: /' "$work/stderr"
  fi
  # An instance's copy goes with it; the next case starts with one again.
  mkdir -p "$states/instances/probe/prefix"
}

wait_stubs=$work/stubs-wait-runs-out:$work/stubs
expect "interrupted while waiting" INT "" "$work/stubs" "instances/probe/prefix " tc --instance probe
expect "terminated while waiting" TERM "" "$work/stubs" "instances/probe/prefix " tc --instance probe
expect "its wait run out" none "" "$wait_stubs" "instances/probe/prefix " tc --instance probe
expect "its Xvfb failed" none 1 "$work/stubs" "instances/probe/prefix " tc --instance probe
expect "its Xvfb failed, a variant" none 1 "$work/stubs" "instances/probe/prefix " tc --ppi 120 --instance probe
# A session that holds its edition's prefix ends that prefix's server.
expect "holding the edition, its Xvfb failed" none 1 "$work/stubs" "sc/prefix " sc

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
