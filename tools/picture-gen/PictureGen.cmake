# wendlet_generate_pictures(OUT_DIR <dir> GENERATOR <target-or-path>
#                           [TARGET <name>] [OUTPUTS <variable>])
#
# Generates the five pictures from editions/pictures/ into OUT_DIR:
#   wendlet.ico  program icon        about.ico  About picture
#   run.bmp      glyph of btnRun     about.bmp  glyph of btnAbout
#   exit.bmp     glyph of BtnExit
# GENERATOR is the picture-gen target in the native tree, or the absolute
# path of the native build's picture-gen (build/bin/picture-gen) in a cross
# tree. TARGET (default wendlet_pictures) names the custom target that builds
# them; OUTPUTS names a variable that receives their paths.
include_guard(GLOBAL)

cmake_path(SET _wendlet_picture_sources NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../../editions/pictures")

function(wendlet_generate_pictures)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUT_DIR;GENERATOR;TARGET;OUTPUTS" "")
  if(NOT arg_OUT_DIR OR NOT arg_GENERATOR OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "usage: wendlet_generate_pictures(OUT_DIR <dir> GENERATOR <target-or-path> "
                        "[TARGET <name>] [OUTPUTS <variable>])")
  endif()
  if(NOT arg_TARGET)
    set(arg_TARGET wendlet_pictures)
  endif()
  if(TARGET "${arg_GENERATOR}")
    set(generator "$<TARGET_FILE:${arg_GENERATOR}>")
  elseif(IS_ABSOLUTE "${arg_GENERATOR}")
    set(generator "${arg_GENERATOR}")
  else()
    message(FATAL_ERROR "GENERATOR must be a target or an absolute path: ${arg_GENERATOR}")
  endif()

  set(outputs "")
  foreach(name IN ITEMS wendlet.ico about.ico run.bmp about.bmp exit.bmp)
    if(name MATCHES "\\.ico$")
      set(kind icon)
    else()
      set(kind bitmap)
    endif()
    set(source "${_wendlet_picture_sources}/${name}.txt")
    set(output "${arg_OUT_DIR}/${name}")
    add_custom_command(
      OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${arg_OUT_DIR}"
      COMMAND "${generator}" ${kind} "${source}" "${output}"
      DEPENDS "${source}" "${arg_GENERATOR}"
      COMMENT "Generating ${name}"
      VERBATIM)
    list(APPEND outputs "${output}")
  endforeach()
  add_custom_target(${arg_TARGET} ALL DEPENDS ${outputs})
  if(arg_OUTPUTS)
    set(${arg_OUTPUTS} ${outputs} PARENT_SCOPE)
  endif()
endfunction()
