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
# Each test copies the prefix of its edition, architecture and screen (its
# --ppi and --without-ms-sans-serif); that prefix is checked, and built where
# it is stale, once per run by a test of its own, a CTest fixture that every
# test copying it requires, so that CTest starts them only once it is ready
# and none of them waits on another's lock to build it. A variant's prefix
# starts from a copy of the plain one, whose fixture it requires in turn.
# The fixture tests are labelled wine-prefix; CTest adds them to any run that
# selects a test requiring them.
#   wine_prefix_fixture(VARIABLE EDITION ARCH OPTIONS...) sets VARIABLE to the fixture's name
function(wine_prefix_fixture variable edition arch)
  set(options ${ARGN})
  set(variant_options)
  set(variant)
  list(FIND options --ppi at)
  if(at GREATER -1)
    math(EXPR at "${at} + 1")
    list(GET options ${at} ppi)
    if(NOT ppi EQUAL 96)
      list(APPEND variant_options --ppi ${ppi})
      string(APPEND variant _ppi${ppi})
    endif()
  endif()
  if(--without-ms-sans-serif IN_LIST options)
    list(APPEND variant_options --without-ms-sans-serif)
    string(APPEND variant _no_ms_sans_serif)
  endif()
  set(name wine_prefix_${arch}_${edition}${variant})
  get_property(made GLOBAL PROPERTY wendlet_wine_prefix_fixtures)
  if(NOT name IN_LIST made)
    set_property(GLOBAL APPEND PROPERTY wendlet_wine_prefix_fixtures ${name})
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -E env WINDOWS_ARCH=${arch} "${CMAKE_SOURCE_DIR}/scripts/wine-env.sh"
                     ${edition} ${variant_options} -- true)
    set_tests_properties(${name} PROPERTIES FIXTURES_SETUP ${name} LABELS wine-prefix RESOURCE_GROUPS screens:1)
    if(variant)
      wine_prefix_fixture(plain ${edition} ${arch})
      set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${plain})
    endif()
  endif()
  set(${variable} ${name} PARENT_SCOPE)
endfunction()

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
  wine_prefix_fixture(prefix ${arg_EDITION} ${arg_ARCH} ${arg_OPTIONS})
  set_tests_properties(${name} PROPERTIES LABELS ${arg_LABEL} RESOURCE_GROUPS ${resource} FIXTURES_REQUIRED ${prefix})
  if(arg_COST)
    set_tests_properties(${name} PROPERTIES COST ${arg_COST})
  endif()
endfunction()
