# The codec's tests, the same sources natively and as a 32-bit Windows program.
set(codec_test_sources "${CMAKE_CURRENT_LIST_DIR}/codec_functions_test.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/codec_dialects_test.cpp" "${CMAKE_CURRENT_LIST_DIR}/nmurl_test.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/component_test.cpp" "${CMAKE_CURRENT_LIST_DIR}/out_of_memory_test.cpp")
