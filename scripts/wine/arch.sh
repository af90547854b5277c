# Sourced by the scripts that run Windows programs under Wine. Decides which
# build they run: the shipped 32-bit programs under 32-bit Wine where this
# machine executes 32-bit x86 code, else the x86-64 build of the same sources
# under wine64, in prefixes of its own. WINDOWS_ARCH=i686 or x86_64 chooses on
# any machine; WINDOWS_ARCH=emulated runs the shipped 32-bit programs under
# CPU emulation (scripts/wine/emulation.sh), beside x86-64 programs, in 64-bit
# prefixes of their own. Sets and exports WINDOWS_ARCH, and sets windows_bin
# (where that build's programs are), wine_states (where its prefixes live),
# wine_host (the architecture of the prefix's own Wine: i686 or x86_64) and
# wine_test_paths (what scripts/test-windows.sh runs: the chosen path, and
# after the x86-64 one "emulated" when the machine chose it). With
# arch_quiet=true set before, the choice is made without saying why;
# i386_loader names another program to probe with (for its test).

wendlet_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# The i386 dynamic loader (libc6-i386, or libc6:i386 that wine32 brings) is the
# cheapest 32-bit program there is. Only the kernel's refusal to execute it
# means "no 32-bit code here"; any other failure stops the run.
machine_runs_32bit_code() {
  local loader=${i386_loader:-/lib/ld-linux.so.2} output status=0
  [ -e "$loader" ] || { echo "windows-arch: $loader is missing (package libc6-i386)" >&2; return 2; }
  output=$("$loader" --version 2>&1) || status=$?
  [ $status -eq 0 ] && return 0
  if [ $status -eq 126 ] && [[ $output == *"Exec format error"* ]]; then return 1; fi
  echo "windows-arch: $loader --version failed ($status): $output" >&2
  return 2
}

case "${WINDOWS_ARCH:-}" in
  i686 | x86_64 | emulated) wine_test_paths=$WINDOWS_ARCH ;;
  "")
    if machine_runs_32bit_code; then
      WINDOWS_ARCH=i686 wine_test_paths=i686
    elif [ $? -eq 1 ]; then
      WINDOWS_ARCH=x86_64 wine_test_paths="x86_64 emulated"
      [ "${arch_quiet:-false}" = true ] ||
        echo "this machine runs no 32-bit x86 code: using the x86-64 build of the same sources under wine64" >&2
    else
      exit 1
    fi
    ;;
  *) echo "windows-arch: WINDOWS_ARCH is i686, x86_64 or emulated, not '$WINDOWS_ARCH'" >&2; exit 2 ;;
esac
export WINDOWS_ARCH

case "$WINDOWS_ARCH" in
  i686) windows_bin=$wendlet_root/build/bin wine_states=$wendlet_root/build/wine wine_host=i686 ;;
  x86_64) windows_bin=$wendlet_root/build/bin/x64 wine_states=$wendlet_root/build/wine/x64 wine_host=x86_64 ;;
  emulated) windows_bin=$wendlet_root/build/bin wine_states=$wendlet_root/build/wine/emulated wine_host=x86_64 ;;
esac
