# Runs a tool as the host would (jwwgaibu_add_tool_test, jwwgaibuTesting.cmake): a folder with
# the tool and CASE/input.txt as JWC_TEMP.TXT; afterwards JWC_TEMP.TXT must equal
# CASE/expected.txt byte for byte. With PATH_ARGUMENT the tool is run where it was built, with
# the file's path as its argument, as a tool run by hand. EMULATOR (may be empty) runs it.
#   cmake -DTOOL=... -DEMULATOR=... -DCASE=... -DWORK=... [-DPATH_ARGUMENT=ON]
#         -P jwwgaibuRunCase.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
configure_file(${CASE}/input.txt ${WORK}/JWC_TEMP.TXT COPYONLY)
if(PATH_ARGUMENT)
  execute_process(COMMAND ${EMULATOR} ${TOOL} ${WORK}/JWC_TEMP.TXT RESULT_VARIABLE exit_code)
else()
  get_filename_component(tool_name ${TOOL} NAME)
  file(COPY ${TOOL} DESTINATION ${WORK})
  execute_process(COMMAND ${EMULATOR} ${WORK}/${tool_name} WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE exit_code)
endif()
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "${TOOL} exited with ${exit_code}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/JWC_TEMP.TXT ${CASE}/expected.txt
  RESULT_VARIABLE differs)
if(differs)
  # Where the two files part: the first differing lines with their numbers, each shown once
  # (CMake's reading drops the CR of each CR LF).
  file(READ ${WORK}/JWC_TEMP.TXT written)
  file(READ ${CASE}/expected.txt expected)
  set(report "")
  set(shown 0)
  set(number 1)
  while(shown LESS 5 AND NOT (written STREQUAL "" AND expected STREQUAL ""))
    foreach(side written expected)
      string(FIND "${${side}}" "\n" end)
      if(end EQUAL -1)
        set(${side}_line "${${side}}")
        set(${side} "")
      else()
        string(SUBSTRING "${${side}}" 0 ${end} ${side}_line)
        math(EXPR next "${end} + 1")
        string(SUBSTRING "${${side}}" ${next} -1 ${side})
      endif()
    endforeach()
    if(NOT written_line STREQUAL expected_line)
      string(APPEND report "line ${number}:\n  expected: ${expected_line}\n  written:  ${written_line}\n")
      math(EXPR shown "${shown} + 1")
    endif()
    math(EXPR number "${number} + 1")
  endwhile()
  if(report STREQUAL "")
    set(report "every line reads the same: the line ends differ (CR LF against LF, or a CR alone)\n")
  endif()
  message(NOTICE "${report}")  # as it stands: FATAL_ERROR would rewrap it
  message(FATAL_ERROR "JWC_TEMP.TXT differs from ${CASE}/expected.txt (the lines above)")
endif()
