# Cross tree for 32-bit Windows with Debian's MinGW-w64: what ships.
set(mingw_arch i686)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
# SSE2 is the baseline of the codec's vector paths. Windows keeps a 32-bit
# stack only 4-byte aligned, so functions realign theirs for SSE spills.
set(CMAKE_C_FLAGS_INIT "-msse2 -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mstackrealign")
