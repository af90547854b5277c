# Cross tree for 64-bit Windows with Debian's MinGW-w64: what ships of the
# filter, and a test build of the editions from the same sources, for machines
# that cannot execute 32-bit x86 code under Wine.
# SSE2 is part of x86-64, and its stack is 16-byte aligned already.
set(mingw_arch x86_64)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake")
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
