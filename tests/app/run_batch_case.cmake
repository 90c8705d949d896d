# Runs q820-batch once and checks what it leaves behind.
#
#   cmake -DBATCH=exe -DCASE=fixture-case -DWORK=scratch-folder -P run_batch_case.cmake
#     copies CASE/input to WORK, runs BATCH WORK, and requires the exit code of
#     CASE/expected/exit_code, an empty stdout, stderr equal to CASE/expected/stderr (empty
#     when that file is missing), and JWC_TEMP.TXT and q731.dat byte-identical to the files in
#     CASE/expected (a file missing there must be missing after the run too).
#   cmake -DBATCH=exe -DARGUMENT=text -DEXPECTED_EXIT=n -P run_batch_case.cmake
#     runs BATCH with that one argument (none when empty) and checks only the exit code.
cmake_minimum_required(VERSION 3.20)

if(DEFINED ARGUMENT)
  if(ARGUMENT STREQUAL "")
    execute_process(COMMAND "${BATCH}" RESULT_VARIABLE code ERROR_QUIET)
  else()
    execute_process(COMMAND "${BATCH}" "${ARGUMENT}" RESULT_VARIABLE code ERROR_QUIET)
  endif()
  if(NOT code EQUAL EXPECTED_EXIT)
    message(FATAL_ERROR "exit code ${code}, expected ${EXPECTED_EXIT}")
  endif()
  return()
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(GLOB inputs LIST_DIRECTORIES false "${CASE}/input/*")
file(COPY ${inputs} DESTINATION "${WORK}")

execute_process(COMMAND "${BATCH}" "${WORK}"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)

file(STRINGS "${CASE}/expected/exit_code" expected_code LIMIT_COUNT 1)
set(problems "")
if(NOT code EQUAL expected_code)
  string(APPEND problems "exit code ${code}, expected ${expected_code}\n")
endif()
if(NOT out STREQUAL "")
  string(APPEND problems "unexpected stdout: ${out}\n")
endif()
set(expected_err "")
if(EXISTS "${CASE}/expected/stderr")
  file(READ "${CASE}/expected/stderr" expected_err)
endif()
if(NOT err STREQUAL expected_err)
  string(APPEND problems "stderr: '${err}', expected '${expected_err}'\n")
endif()

foreach(name JWC_TEMP.TXT q731.dat)
  if(EXISTS "${CASE}/expected/${name}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/${name}" "${CASE}/expected/${name}"
      RESULT_VARIABLE different)
    if(different)
      string(APPEND problems "${name} differs from ${CASE}/expected/${name}\n")
    endif()
  elseif(EXISTS "${WORK}/${name}")
    string(APPEND problems "${name} was written but should not exist\n")
  endif()
endforeach()

if(NOT problems STREQUAL "")
  message(FATAL_ERROR "${problems}")
endif()
