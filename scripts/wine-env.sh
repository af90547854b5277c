#!/usr/bin/env bash
# Runs a command in a private, reproducible Wine environment for one edition:
# the edition's locale (so GetACP() is 950 or 936), a Wine prefix of its own
# under build/wine/EDITION (built once, reused while its inputs are unchanged;
# build/wine/x64/EDITION, a 64-bit prefix, where scripts/wine/arch.sh picks the
# x86-64 build; build/wine/emulated/EDITION, a 64-bit one whose 32-bit side
# runs under CPU emulation, for WINDOWS_ARCH=emulated, in a private namespace
# of scripts/wine/emulation.sh),
# a private Xvfb screen of 1024x768 (more with --ppi), and a recorder in place
# of the browser and the mail program. Everything it starts it ends, also on
# failure or interrupt.
#
# Usage: scripts/wine-env.sh EDITION [--desktop] [--user-display] [--ppi N]
#                            [--without-ms-sans-serif] -- COMMAND [ARGS...]
#   EDITION         tc (Traditional Chinese, code page 950) or sc (Simplified, 936)
#   --desktop       windows open inside a Wine virtual desktop of the screen's
#                   size, with frames
#   --user-display  use $DISPLAY instead of a private Xvfb (for a person to watch)
#   --ppi N         a screen of N pixels per inch (96 unless told) and of
#                   1024x768 times N/96 pixels, so that it holds what is scaled
#                   to it, in a prefix of its own (build/wine/EDITION-ppiN)
#   --without-ms-sans-serif
#                   a prefix of its own without Wine's "MS Sans Serif" fonts, so
#                   that the face falls back to a font of the locale, as on a
#                   system without it (build/wine/EDITION-no-ms-sans-serif)
# COMMAND runs with WINEPREFIX, WINEARCH, WINEDEBUG, WINEDLLOVERRIDES, LANG,
# LC_ALL, DISPLAY and a private HOME set, so `wine PROGRAM.exe` works inside it,
# with wine64 behind `wine` and `wineboot` in the x86-64 case.
# WENDLET_SCREEN_PPI tells COMMAND the pixels per inch its screen was given.
# WENDLET_LINK_LOG names the file that gets one line per address the shell was
# asked to open (default build/wine/EDITION/links.log, emptied at every start).
# Exits with COMMAND's status. Runs of the same prefix wait for each other.
#   --instance NAME runs in a copy of the edition's prefix of its own
#                   (build/wine/.../instances/NAME, made afresh from the
#                   edition's prefix at every start), with its own wineserver,
#                   so that sessions of different names run side by side.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
here=$root/scripts/wine

# Debian's Wine has no preloader to hold the addresses Windows needs before
# anything else is mapped, so with the address space randomised the loader's
# heap now and then lands on the shared user data: "failed to map the shared
# user data", and the CreateProcess that started it fails with an internal
# error (one start in about 1,800 here). Everything the session starts runs
# without that randomisation, as the preloader would give it.
if (( (0x$(</proc/self/personality) & 0x0040000) == 0 )); then
  exec setarch "$(uname -m)" --addr-no-randomize "$0" "$@"
fi

usage() {
  echo "usage: $0 tc|sc [--desktop] [--user-display] [--ppi N] [--without-ms-sans-serif] [--instance NAME] -- COMMAND [ARGS...]" >&2
  exit 2
}
die() { echo "wine-env: $*" >&2; exit 1; }

original_arguments=("$@")
edition="" desktop_wanted=off user_display=false ppi=96 ms_sans_serif=with instance=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
    tc | sc) [ -z "$edition" ] || usage; edition=$1 ;;
    --desktop) desktop_wanted=on ;;
    --user-display) user_display=true ;;
    --ppi)
      [ $# -ge 2 ] && [[ $2 =~ ^[1-9][0-9]*$ ]] || usage
      ppi=$2
      shift
      ;;
    --without-ms-sans-serif) ms_sans_serif=without ;;
    --instance)
      [ $# -ge 2 ] && [[ $2 =~ ^[A-Za-z0-9_-]+$ ]] || usage
      instance=$2
      shift
      ;;
    *) usage ;;
  esac
  shift
done
[ -n "$edition" ] && [ $# -ge 2 ] || usage
shift

source "$here/arch.sh"
if [ "$WINDOWS_ARCH" = emulated ] && [ "${WENDLET_EMULATION:-}" != inside ]; then
  exec "$here/emulation.sh" "$0" "${original_arguments[@]}"
fi

case "$edition" in
  tc) locale_name=zh_TW.UTF-8 cjk_face="AR PL UMing TW" ;;
  sc) locale_name=zh_CN.UTF-8 cjk_face="AR PL UMing CN" ;;
esac
desktop_name=wendlet-$edition
screen_size=$((1024 * ppi / 96))x$((768 * ppi / 96))
variant=""
[ "$ppi" -eq 96 ] || variant+=-ppi$ppi
[ "$ms_sans_serif" = with ] || variant+=-no-ms-sans-serif
# base: the edition's prefix as built; state: this session's folder, the
# base itself or an instance's copy of it.
base=$wine_states/$edition$variant
state=$base
[ -z "$instance" ] || state=$wine_states/instances/$instance
mkdir -p "$base" "$state/home"

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# Wine takes its code page from the locale, and only from one that exists.
ensure_locale() {
  local pattern="^${locale_name%%.*}\.utf-?8$"
  grep -qiE "$pattern" <<<"$(locale -a)" && return
  as_root localedef -i "${locale_name%%.*}" -f UTF-8 "$locale_name"
  grep -qiE "$pattern" <<<"$(locale -a)" || die "locale $locale_name could not be generated"
}

# One session per prefix at a time: they would share its wineserver. An
# instance holds the base's lock only while it builds or copies the base.
# held_prefixes lists the prefixes whose locks this session holds, in the
# order taken: only their wineservers are this session's to end, so that a
# session that stops while it waits ends nothing of the one it waits for.
# Usage: take_lock FD_VARIABLE FOLDER NAME; the variable gets the lock's descriptor.
# The wait runs in the background: the shell runs a trap only once its
# foreground command is over, so a signal that came while a foreground flock
# waited would be heeded only when the wait had ended. The waiter shares the
# lock's open file, so what it takes, this script holds.
held_prefixes=()
lock_waiter=""
take_lock() {
  local -n fd=$1
  local folder=$2 name=$3
  exec {fd}>"$folder/lock"
  if ! flock -n "$fd"; then
    echo "wine-env: waiting for another $name session to end" >&2
    lock_waiter=starting
    flock -w 900 "$fd" &
    lock_waiter=$!
    wait "$lock_waiter" || die "another $name session still runs after 15 minutes"
    lock_waiter=""
  fi
  held_prefixes+=("$folder/prefix")
}

# Locks are given back in the order opposite to the one they were taken in.
# The prefix leaves the list first: a signal between the two then leaves a
# server that this session still holds running, not ends one that another
# session may have taken already.
# Usage: release_lock FD_VARIABLE
release_lock() {
  local -n fd=$1
  unset 'held_prefixes[-1]'
  exec {fd}>&-
}

xvfb_pid=""
start_xvfb() {
  local fifo=$state/xvfb.fifo number
  rm -f "$fifo"
  mkfifo "$fifo"
  # Xvfb picks a free display number and writes it to the pipe once it
  # accepts connections; no polling. Its start takes about half a second of
  # CPU, and in the caller's session a busy test's Xvfb, at nice 10, got
  # next to none of it beside the processes at nice 0 there (make test's
  # builds and native tests): 22 s to start beside six of them on one core,
  # 0.7 s in a session, and so a scheduling group, of its own. GLX is left
  # out: nothing here draws with OpenGL, and loading Mesa's software renderer
  # was half of that start.
  setsid Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp -noreset -extension GLX \
    3>"$fifo" 2>"$state/xvfb.log" {lock_fd}>&- &
  xvfb_pid=$!
  if ! read -r -t 10 number <"$fifo"; then
    rm -f "$fifo"
    die "Xvfb did not start; see $state/xvfb.log"
  fi
  rm -f "$fifo"
  export DISPLAY=":$number"
}

declare -A wine_packages=([i686]=wine32 [x86_64]=wine64 [emulated]="wine64 wine32:i386")

# Debian's `wine` and `wineboot` start the 32-bit loader whenever wine32 is
# installed, so the x86-64 case puts wine64 behind both names.
use_wine64() {
  local bin=$state/wine64-bin loader=/usr/lib/wine/wine64
  [ -x "$loader" ] || die "$loader not found (package wine64)"
  mkdir -p "$bin"
  printf '#!/bin/sh\nexec %s "$@"\n' "$loader" >"$bin/wine"
  printf '#!/bin/sh\nexec %s wineboot "$@"\n' "$loader" >"$bin/wineboot"
  chmod +x "$bin/wine" "$bin/wineboot"
  export PATH=$bin:$PATH WINELOADER=$loader
}

# What a prefix is built from; a change in any of it builds it anew.
# Usage: fingerprint FOLDER SIZE PPI with|without [FROM_FOLDER]
fingerprint() {
  {
    echo "$edition $locale_name $cjk_face $*"
    # A variant's stamp names the plain prefix it was copied from, or none while that one is being built.
    [ -z "${5:-}" ] || cat "$5/prefix.stamp" 2>/dev/null || echo none
    wine --version
    dpkg-query -W wine ${wine_packages[$WINDOWS_ARCH]} fonts-wine fonts-arphic-uming
    cat "$here/make-prefix.sh" "$here/prefix.reg.in" "$here/link-recorder.cpp"
  } | sha256sum | cut -d' ' -f1
}

# Usage: prefix_current FOLDER SIZE PPI with|without [FROM_FOLDER]
prefix_current() { [ -f "$1/prefix.stamp" ] && [ "$(<"$1/prefix.stamp")" = "$(fingerprint "$@")" ]; }

# Builds the prefix of FOLDER for SIZE, PPI and the fonts, from nothing or,
# when FROM_FOLDER is given, from the copy of its prefix already in FOLDER;
# the caller holds FOLDER's lock.
# Usage: build_prefix FOLDER SIZE PPI with|without [FROM_FOLDER]
build_prefix() {
  local folder=$1
  rm -f "$folder/prefix.stamp"
  [ -n "${5:-}" ] || rm -f "$folder/desktop.state"
  echo "wine-env: building the ${folder##*/} prefix" >&2
  WINEPREFIX=$folder/prefix "$here/make-prefix.sh" "$folder" "$cjk_face" "$desktop_name" "$2" "$3" "$4" \
    ${5:+copied} {lock_fd}>&- {base_lock_fd}>&- {plain_lock_fd}>&-
  [ -n "${5:-}" ] || echo off >"$folder/desktop.state"
  fingerprint "$@" >"$folder/prefix.stamp"
}

# The edition's own prefix; another screen or set of fonts is a variant of
# it, made from a copy taken while the plain prefix's lock keeps that one
# still, so that only the plain one is ever booted from nothing. The copy
# links Wine's program files as an instance's does (link_prefix below): the
# variant only imports its registry text and leaves fonts out.
ensure_prefix() {
  local plain=$wine_states/$edition
  if [ -z "$variant" ]; then
    prefix_current "$base" 1024x768 96 with || build_prefix "$base" 1024x768 96 with
    return
  fi
  prefix_current "$base" "$screen_size" "$ppi" "$ms_sans_serif" "$plain" && return
  rm -rf "$base/prefix.stamp" "$base/desktop.state" "$base/prefix"
  mkdir -p "$plain"
  take_lock plain_lock_fd "$plain" "$edition"
  prefix_current "$plain" 1024x768 96 with || build_prefix "$plain" 1024x768 96 with
  link_prefix "$plain/prefix" "$base/prefix"
  cp "$plain/desktop.state" "$base/desktop.state"
  release_lock plain_lock_fd
  build_prefix "$base" "$screen_size" "$ppi" "$ms_sans_serif" "$plain"
}

# A copy of a prefix, made while the lock of the one copied keeps its
# wineserver down and its files still; the registry names nothing of the
# prefix's own folder, so the copy runs where it lies. Wine's program files
# and tables (nearly all of a prefix's 700 MB, 1.3 GB emulated) are linked,
# not copied: Wine only maps and reads them in a prefix that is current, and
# rewrites them only when it updates one, which a prefix stale for the Wine
# installed never is, since its fingerprint names Wine's version. Everything
# else (the registry, the .ini files) is the copy's own.
# Usage: link_prefix FROM TO
program_files='.*\.(dll|exe|drv|sys|ocx|cpl|acm|ax|tlb|ds|vxd|com|nls|msstyles)'
link_prefix() {
  cp -al "$1" "$2"
  find "$2" -type f -regextype posix-extended ! -iregex "$program_files" -delete
  (cd "$1" && find . -type f -regextype posix-extended ! -iregex "$program_files" -print0 |
    xargs -0 -r cp -a --parents -t "$2")
}

# An instance starts from a fresh copy of the base.
copy_base_prefix() {
  rm -rf "$state/prefix" "$state/desktop.state"
  link_prefix "$base/prefix" "$state/prefix"
  cp "$base/desktop.state" "$state/desktop.state"
}

# The virtual desktop is a registry setting of the prefix. It is changed only
# when it differs, and its record is written once wineserver has saved it.
desktop_applied=""
apply_desktop() {
  local current=""
  [ -f "$state/desktop.state" ] && current=$(<"$state/desktop.state")
  [ "$current" = "$desktop_wanted" ] && return
  rm -f "$state/desktop.state"
  if [ "$desktop_wanted" = on ]; then
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d "$desktop_name" /f >/dev/null {lock_fd}>&-
  else
    # Fails when the value is absent already, which is the state wanted.
    wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1 {lock_fd}>&- || true
  fi
  desktop_applied=$desktop_wanted
}

# Usage: end_wineserver PREFIX
end_wineserver() {
  # Non-zero when no wineserver runs for this prefix, which is fine.
  WINEPREFIX=$1 wineserver -k 2>/dev/null
  # An explicit status: in a trap, a bare return gives the one from before it.
  WINEPREFIX=$1 timeout 20 wineserver -w && return 0
  echo "wine-env: wineserver of $1 did not end" >&2
  return 1
}

command_pid=""
cleanup() {
  local status=$? i prefix
  set +e
  # Cleanup is bounded; a second signal must not cut it short.
  trap - EXIT
  trap "" INT TERM HUP
  # A signal that came just after the waiter was started and before its
  # process id was kept leaves that id in $!.
  [ "$lock_waiter" != starting ] || lock_waiter=$!
  # Only a waiter that is still there is waited for: one that the signal
  # ended may have been reaped already by the wait it interrupted, and then
  # this shell's wait for it lasts until another child changes state (with
  # Xvfb in a session of its own, none did: 3 sessions in 12 hung here).
  if [ -n "$lock_waiter" ] && kill -TERM "$lock_waiter" 2>/dev/null; then
    wait "$lock_waiter" 2>/dev/null
  fi
  # The command's process group: the command itself when a signal ended the
  # session early, and whatever it left running.
  [ -z "$command_pid" ] || kill -TERM -- "-$command_pid" 2>/dev/null
  for ((i = ${#held_prefixes[@]} - 1; i >= 0; i--)); do
    prefix=${held_prefixes[i]}
    [ -d "$prefix" ] || continue
    if ! end_wineserver "$prefix"; then
      status=1
    elif [ "$prefix" = "$state/prefix" ]; then
      [ -z "$desktop_applied" ] || echo "$desktop_applied" >"$state/desktop.state"
      # An instance's copy is made afresh at its next start.
      [ -z "$instance" ] || rm -rf "$prefix"
    fi
  done
  if [ -n "$xvfb_pid" ]; then
    kill -TERM "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  exit "$status"
}

trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

ensure_locale
take_lock lock_fd "$state" "${instance:-$edition$variant}"
# Until taken, the other locks' descriptors name this one, which every
# program the script starts has closed anyway.
base_lock_fd=$lock_fd plain_lock_fd=$lock_fd

export LANG=$locale_name LC_ALL=$locale_name
if [ "$wine_host" = x86_64 ]; then
  export WINEARCH=win64
  use_wine64
else
  export WINEARCH=win32
fi
# The session's own prefix, held from here on; a prefix that it builds or
# copies from gets its own WINEPREFIX in build_prefix.
export WINEPREFIX=$state/prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko install prompts, and no menu entries or file associations
# written into the user's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if $user_display; then
  [ -n "${DISPLAY:-}" ] || die "--user-display needs DISPLAY"
  [ -n "${XAUTHORITY:-}" ] || [ ! -f "$HOME/.Xauthority" ] || export XAUTHORITY=$HOME/.Xauthority
else
  start_xvfb
fi
# A private HOME keeps the user's font settings and folders out of the prefix.
export HOME=$state/home

if [ -z "${WENDLET_LINK_LOG:-}" ]; then
  WENDLET_LINK_LOG=$state/links.log
  : >"$WENDLET_LINK_LOG"
fi
# The recorder runs elsewhere; a relative name would not find the file.
[[ $WENDLET_LINK_LOG == /* ]] || WENDLET_LINK_LOG=$PWD/$WENDLET_LINK_LOG
export WENDLET_LINK_LOG
export WENDLET_SCREEN_PPI=$ppi

if [ -n "$instance" ]; then
  # Taken after Xvfb has started, so that it cannot inherit the lock.
  take_lock base_lock_fd "$base" "$edition$variant"
  ensure_prefix
  copy_base_prefix
  release_lock base_lock_fd
else
  ensure_prefix
fi
apply_desktop

# In the background so that a signal reaches the trap at once, in a process
# group of its own so that cleanup can end all of it, at the priority this
# script was given (a session is a scheduling group of its own, and so is each
# one that Wine makes for the prefix's processes). Stdin stays
# the caller's; the lock stays with this script, so nothing left behind can hold it.
setsid -w "$here/autogroup-nice.sh" --wine-sessions "$WINEPREFIX" "$@" <&0 {lock_fd}>&- &
command_pid=$!
wait "$command_pid"
