# The filter's command-line tests, the same table on every platform; each
# platform adds its process runner and its cli_system.h.
set(cli_test_sources "${CMAKE_CURRENT_LIST_DIR}/cli_cases.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/cli_conversion_test.cpp" "${CMAKE_CURRENT_LIST_DIR}/cli_command_line_test.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/cli_files_test.cpp" "${CMAKE_CURRENT_LIST_DIR}/cli_blocks_test.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/cli_held_input_test.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/cli_text_and_quiet_test.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/cli_conduct_test.cpp" "${CMAKE_CURRENT_LIST_DIR}/cli_charset_lists_test.cpp")
list(APPEND cli_test_sources "${CMAKE_CURRENT_LIST_DIR}/cli_dialects_test.cpp")
list(APPEND cli_test_sources "${CMAKE_CURRENT_LIST_DIR}/cli_recode_test.cpp")
