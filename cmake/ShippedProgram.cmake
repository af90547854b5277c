# How a program that ships is built, in the one place every such program
# goes through: its runtime linked in, so that a bare folder is enough to run
# it, no debug information, and the same bytes from the same sources whatever
# the time and the folder of the build.

# No folder of the build goes into what is compiled, for everything the
# programs link; the more specific map comes last, which GCC tries first.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}=." "-ffile-prefix-map=${CMAKE_BINARY_DIR}=build")

# wendlet_shipped_program(TARGET FROM ARCH): TARGET ships from the cross tree
# of ARCH (i686 or x86_64). A test build of it in the other tree links alike;
# only the shipped one is checked as a deliverable.
function(wendlet_shipped_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FROM" "")
  # The linker would write the time of the link into the PE header; -s
  # strips the debug information and the symbols.
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp -s)
  if(arg_FROM STREQUAL WENDLET_WINDOWS_ARCH)
    set_property(GLOBAL APPEND PROPERTY wendlet_shipped_programs ${target})
  endif()
endfunction()
