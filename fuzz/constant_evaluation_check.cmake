# A compiler that takes libstdc++'s constant-evaluation paths at run time
# copies std::string byte by byte and the whole string on every append, and
# the fuzz targets would run some fifty times slower than they can: refuse it.
try_run(evaluated_run compiled SOURCES "${CMAKE_CURRENT_LIST_DIR}/constant_evaluation_check.cpp"
        CXX_STANDARD ${CMAKE_CXX_STANDARD} CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS ${CMAKE_CXX_EXTENSIONS}
        NO_CACHE COMPILE_OUTPUT_VARIABLE compile_output RUN_OUTPUT_VARIABLE evaluated_at_run_time)
set(compiler "${CMAKE_CXX_COMPILER} (${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION})")
if(NOT compiled OR NOT evaluated_run EQUAL 0)
  message(FATAL_ERROR "${compiler} cannot build and run a check of constant evaluation:\n${compile_output}")
endif()
# The leading space keeps CMake from folding the message over several lines.
if(NOT evaluated_at_run_time STREQUAL "0\n")
  message(FATAL_ERROR " ${compiler} takes libstdc++'s std::__is_constant_evaluated() (`if consteval` in C++${CMAKE_CXX_STANDARD}) to be true at run time, so the fuzz targets would run some fifty times slower: configure with clang++-19, as make fuzz does")
endif()
