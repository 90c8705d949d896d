# Runs the tool as the host would: a folder with the tool and CASE/input.txt as JWC_TEMP.TXT;
# afterwards JWC_TEMP.TXT must equal CASE/expected.txt.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(tool_name ${TOOL} NAME)
file(COPY ${TOOL} DESTINATION ${WORK})
configure_file(${CASE}/input.txt ${WORK}/JWC_TEMP.TXT COPYONLY)
execute_process(COMMAND ${EMULATOR} ${WORK}/${tool_name} WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE exit_code)
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "${tool_name} exited with ${exit_code}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/JWC_TEMP.TXT ${CASE}/expected.txt
  RESULT_VARIABLE differs)
if(differs)
  file(READ ${WORK}/JWC_TEMP.TXT written)
  message(FATAL_ERROR "JWC_TEMP.TXT differs from ${CASE}/expected.txt; it holds:\n${written}")
endif()
