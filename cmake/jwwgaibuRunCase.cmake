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
  file(READ ${WORK}/JWC_TEMP.TXT written)
  message(FATAL_ERROR "JWC_TEMP.TXT differs from ${CASE}/expected.txt; it holds:\n${written}")
endif()
