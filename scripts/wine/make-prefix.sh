#!/usr/bin/env bash
# Builds one edition's Wine prefix, from nothing or from a copy of the
# edition's plain prefix. Runs inside the environment that wine-env.sh sets up
# (WINEPREFIX, WINEARCH, the edition's locale, DISPLAY).
# Usage: make-prefix.sh STATE_DIR CJK_FACE DESKTOP SIZE PPI with|without [copied]
#   STATE_DIR  the edition's folder under build/wine; the recorder and the
#              registry file land there
#   CJK_FACE   the host font that draws Chinese text in fonts without it
#   DESKTOP    the name of the virtual desktop that --desktop switches on
#   SIZE       that desktop's size, WIDTHxHEIGHT
#   PPI        the screen's pixels per inch
#   with|without  whether the prefix has Wine's "MS Sans Serif" fonts
#   copied     WINEPREFIX holds a copy of the edition's plain prefix (96
#              pixels per inch, with the fonts), made by this script, to start
#              from: the two differ only in what the registry text below sets
#              and in the fonts linked into the Fonts folder
set -Eeuo pipefail

usage() { echo "usage: $0 STATE_DIR CJK_FACE DESKTOP SIZE PPI with|without [copied]" >&2; exit 2; }
[ $# -eq 6 ] || { [ $# -eq 7 ] && [ "$7" = copied ]; } || usage
state=$1 cjk_face=$2 desktop=$3 desktop_size=$4 ppi=$5 ms_sans_serif=$6 copied=${7:+true}
[[ $desktop_size =~ ^[0-9]+x[0-9]+$ && $ppi =~ ^[1-9][0-9]*$ ]] || usage
case "$ms_sans_serif" in with | without) ;; *) usage ;; esac
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_fonts=/usr/share/wine/fonts
recorder=$state/link-recorder.exe
reg_file=$state/prefix.reg
# New at every build, so that only this build's own import can have written it:
# a copied prefix holds every other value of the registry text already.
import_mark=$(</proc/sys/kernel/random/uuid)

die() { echo "make-prefix: $*" >&2; exit 1; }
# Wine's tools can fail without a word (three prefix builds here ended so,
# on a machine whose disk had just filled): the step that failed is named,
# in functions too (-E).
trap 'echo "make-prefix: $BASH_COMMAND failed (status $?)" >&2' ERR

# "Z:\dir\file", as a Windows program names a Unix path.
windows_path() { local path=${1//\//\\}; printf 'Z:%s' "$path"; }

# A REG_MULTI_SZ value as regedit's hex(7) bytes: UTF-16LE, two closing zeros.
multi_sz_hex() {
  printf '%s\0\0' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' '  ' |
    sed 's/^ //; s/ $//; s/ /,/g'
}

# The registry text, written the way regedit reads Chinese names safely:
# UTF-16LE with a byte order mark and CRLF line ends.
write_reg_file() {
  local text recorder_reg
  text=$(<"$here/prefix.reg.in")
  recorder_reg=$(windows_path "$recorder")
  recorder_reg=${recorder_reg//\\/\\\\}
  text=${text//@RECORDER@/"$recorder_reg"}
  text=${text//@DESKTOP@/"$desktop"}
  text=${text//@DESKTOP_SIZE@/"$desktop_size"}
  text=${text//@LOGPIXELS@/"$(printf '%08x' "$ppi")"}
  text=${text//@CJK_FALLBACK@/"$(multi_sz_hex "uming.ttc,$cjk_face")"}
  text=${text//@IMPORT@/"$import_mark"}
  { printf '\xff\xfe'; printf '%s\n' "$text" | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE; } >"$reg_file"
}

# Wine reads its registry files back as text; the ASCII entries show whether
# the import went through: the mark, written last, that this import reached
# its end, and the values that it reached the prefix's registry.
verify() {
  local system=$WINEPREFIX/system.reg user=$WINEPREFIX/user.reg
  grep -qF "\"Import\"=\"$import_mark\"" "$user" || die "this build's registry import is missing from $user"
  grep -qF '"MS Shell Dlg"="MS Sans Serif"' "$system" || die "font substitutes missing from $system"
  grep -qF 'link-recorder.exe' "$system" || die "link handlers missing from $system"
  grep -qF "\"LogPixels\"=dword:$(printf '%08x' "$ppi")" "$user" || die "LogPixels missing from $user"
  grep -qF "\"$desktop\"=\"$desktop_size\"" "$user" || die "desktop size missing from $user"
  [ -e "$WINEPREFIX/drive_c/windows/Fonts/tahoma.ttf" ] || die "Wine's fonts missing from the prefix"
  if [ "$ms_sans_serif" = with ]; then
    [ -e "$WINEPREFIX/drive_c/windows/Fonts/sserife.fon" ] || die "Wine's MS Sans Serif missing from the prefix"
  else
    [ ! -e "$WINEPREFIX/drive_c/windows/Fonts/sserife.fon" ] || die "Wine's MS Sans Serif left in the prefix"
  fi
}

# Wine's "MS Sans Serif": the bitmap fonts of every code page and the outline one.
is_ms_sans_serif() { case "${1##*/}" in sse*.fon | ms_sans_serif.ttf) return 0 ;; *) return 1 ;; esac; }

[ -d "$wine_fonts" ] || die "$wine_fonts not found (package fonts-wine)"
mkdir -p "$state"

# Debian's Wine does not load the fonts it ships (fonts-wine), so "MS Sans
# Serif" would fall back to whatever font has the code page's characters
# (14 px high at -11 instead of 13). From the prefix's Fonts folder Wine loads
# them all, bitmap fonts included; "without" leaves out "MS Sans Serif".
fonts=$WINEPREFIX/drive_c/windows/Fonts
if [ "$copied" = true ]; then
  [ -d "$WINEPREFIX/drive_c" ] || die "no copy of a prefix in $WINEPREFIX"
  if [ "$ms_sans_serif" = without ]; then
    for font in "$wine_fonts"/*; do
      if is_ms_sans_serif "$font"; then rm -f "$fonts/${font##*/}"; fi
    done
  fi
else
  rm -rf "$WINEPREFIX"
  wineboot -i
  for font in "$wine_fonts"/*; do
    [ "$ms_sans_serif" = without ] && is_ms_sans_serif "$font" && continue
    ln -s "$font" "$fonts/"
  done
fi

# The recorder is built for the prefix's own Wine.
recorder_arch=i686
[ "$WINEARCH" = win64 ] && recorder_arch=x86_64
"$recorder_arch-w64-mingw32-g++" -std=c++20 -O2 -Wall -Wextra -municode -mwindows -static \
  -o "$recorder" "$here/link-recorder.cpp" -lshell32

# Font substitutes: "MS Shell Dlg" takes the 13 px "MS Sans Serif" (Wine would
# pick PMingLiU or SimSun, which are not installed); the Chinese faces the
# windows name map to AR PL UMing, a Ming face like them, whose heights match
# the designed label heights (-16: 16, -15: 15, -12: 13).
# Font link: Wine gives every font under a Chinese code page the links of
# "Microsoft Sans Serif" for characters it lacks, so Chinese text shows in
# "MS Sans Serif" and "Tahoma" too, as on a Chinese system.
# Link handlers: http, https and mailto open the recorder, which keeps the
# address exactly; Wine's own winebrowser rewrites "Http://host" to "http://host/".
write_reg_file
wine regedit /S "$(windows_path "$reg_file")"
wineserver -w
verify
