# A test that runs under Wine in the environment of one edition, in a copy of
# the edition's prefix and on a screen of its own, so that it can run beside
# every other one (ctest -j).
#   add_wine_test(NAME EDITION tc|sc [ARCH i686|x86_64|emulated] [LABEL label]
#                 [OPTIONS wine-env options...] [COST n] [BUSY] COMMAND command...)
# ARCH defaults to the tree's own; COST (seconds, roughly) lets the long
# tests start first on a fresh tree, which has no timings of its own yet.
# Most tests wait on the screen most of the time; a BUSY one keeps a core
# busy from start to end and checks no timing, so it runs at a lower priority
# (nice 10, which scripts/wine-env.sh gives the scheduling groups of its session
# and of those that Wine makes for it too)
# and takes a slot of "cores" instead of one of "screens" (the resources that
# scripts/test-windows.sh gives CTest, as many of each as there are cores):
# the waiting tests keep their pace while the busy ones use what they leave.
function(add_wine_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "BUSY" "EDITION;ARCH;LABEL;COST" "OPTIONS;COMMAND")
  if(NOT arg_ARCH)
    set(arg_ARCH ${WENDLET_WINDOWS_ARCH})
  endif()
  if(NOT arg_LABEL)
    set(arg_LABEL wine)
  endif()
  set(priority)
  set(resource screens:1)
  if(arg_BUSY)
    set(priority nice -n 10)
    set(resource cores:1)
  endif()
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -E env WINDOWS_ARCH=${arg_ARCH} ${priority} "${CMAKE_SOURCE_DIR}/scripts/wine-env.sh"
                   ${arg_EDITION} ${arg_OPTIONS} --instance ${name} -- ${arg_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS ${arg_LABEL} RESOURCE_GROUPS ${resource})
  if(arg_COST)
    set_tests_properties(${name} PROPERTIES COST ${arg_COST})
  endif()
endfunction()
