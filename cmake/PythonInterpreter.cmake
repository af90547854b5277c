# The Python interpreter itself, where the python3 on PATH is a launcher
# (pyenv's shims) that starts a shell and pyenv at every call: 8 s each on a
# busy machine here, against under one for the interpreter, and FindPython
# calls it seven times in every tree that looks for it (GoogleTest's lists
# too), each differential test once more. Asked once, the launcher names the
# interpreter it runs, which FindPython and FindPython3 then take. An
# interpreter given (Python_EXECUTABLE, Python3_EXECUTABLE) is kept.
include_guard(GLOBAL)
find_program(wendlet_python3_on_path NAMES python3 NO_CACHE)
if(wendlet_python3_on_path)
  execute_process(COMMAND "${wendlet_python3_on_path}" -c "import sys; print(sys.executable)"
                  OUTPUT_VARIABLE wendlet_python3 OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(status EQUAL 0 AND IS_ABSOLUTE "${wendlet_python3}" AND EXISTS "${wendlet_python3}")
    foreach(variable IN ITEMS Python_EXECUTABLE Python3_EXECUTABLE)
      set(${variable} "${wendlet_python3}" CACHE FILEPATH "The Python interpreter")
    endforeach()
  endif()
endif()
