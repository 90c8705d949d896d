# The tool author's test harness, installed with the jwwgaibu package (find_package(jwwgaibu)
# includes it) and defined as well when jwwgaibu is added as a folder:
#
#   enable_testing()
#   jwwgaibu_add_tool_test(NAME mytool.case1 TOOL mytool CASE ${CMAKE_CURRENT_SOURCE_DIR}/test/case1
#                          [PATH_ARGUMENT])
#
# adds a CTest test that copies the executable target TOOL and CASE/input.txt, as JWC_TEMP.TXT,
# into a folder of its own, runs the tool there without arguments as the host does (with
# PATH_ARGUMENT: where it was built, with the file's path as its only argument), and passes
# when the tool exits with 0 and JWC_TEMP.TXT then equals CASE/expected.txt byte for byte
# (a failure shows the first lines where the two differ, with their numbers). A cross build
# runs the tool through CMAKE_CROSSCOMPILING_EMULATOR when the toolchain sets one (Wine for the MinGW-w64 toolchains).
include_guard(GLOBAL)

function(jwwgaibu_add_tool_test)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "PATH_ARGUMENT" "NAME;TOOL;CASE" "")
  if(NOT ARG_NAME OR NOT ARG_TOOL OR NOT ARG_CASE)
    message(FATAL_ERROR "jwwgaibu_add_tool_test needs NAME, TOOL and CASE")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "jwwgaibu_add_tool_test: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  get_filename_component(case_folder ${ARG_CASE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(file input.txt expected.txt)
    if(NOT EXISTS ${case_folder}/${file})
      message(FATAL_ERROR "jwwgaibu_add_tool_test ${ARG_NAME}: no ${case_folder}/${file}")
    endif()
  endforeach()
  if(ARG_PATH_ARGUMENT)
    set(path_argument ON)
  else()
    set(path_argument OFF)
  endif()
  add_test(NAME ${ARG_NAME}
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:${ARG_TOOL}>
      "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" -DCASE=${case_folder}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/jwwgaibu-cases/${ARG_NAME}
      -DPATH_ARGUMENT=${path_argument}
      -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/jwwgaibuRunCase.cmake)
endfunction()
