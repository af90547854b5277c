# A test that runs under Wine in the environment of one edition, in a copy of
# the edition's prefix and on a screen of its own, so that it can run beside
# every other one (ctest -j).
#   add_wine_test(NAME EDITION tc|sc [ARCH i686|x86_64|emulated] [LABEL label]
#                 [OPTIONS wine-env options...] [COST n] COMMAND command...)
# ARCH defaults to the tree's own; COST (seconds, roughly) lets the long
# tests start first on a fresh tree, which has no timings of its own yet.
function(add_wine_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EDITION;ARCH;LABEL;COST" "OPTIONS;COMMAND")
  if(NOT arg_ARCH)
    set(arg_ARCH ${WENDLET_WINDOWS_ARCH})
  endif()
  if(NOT arg_LABEL)
    set(arg_LABEL wine)
  endif()
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -E env WINDOWS_ARCH=${arg_ARCH} "${CMAKE_SOURCE_DIR}/scripts/wine-env.sh"
                   ${arg_EDITION} ${arg_OPTIONS} --instance ${name} -- ${arg_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS ${arg_LABEL})
  if(arg_COST)
    set_tests_properties(${name} PROPERTIES COST ${arg_COST})
  endif()
endfunction()
