# Runs PROGRAM with INPUT as standard input, writes its standard output to
# ACTUAL, and fails unless it exits with STATUS (0 when not given), prints
# ERRORS on standard error (nothing when not given) and ACTUAL equals
# EXPECTED byte for byte (when EXPECTED is given). With
# VALGRIND, the program runs under memcheck, and any error or lost memory
# fails the case too.
set(launcher "")
if(VALGRIND)
  set(launcher ${VALGRIND} -q --error-exitcode=99 --leak-check=full
               --errors-for-leak-kinds=definite,indirect,possible)
endif()
execute_process(
  COMMAND ${launcher} ${PROGRAM}
  INPUT_FILE ${INPUT}
  OUTPUT_FILE ${ACTUAL}
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
if(NOT status EQUAL STATUS)
  message(FATAL_ERROR "${PROGRAM} exited with ${status}\n${errors}")
endif()
if(NOT errors STREQUAL "${ERRORS}")
  message(FATAL_ERROR "standard error was:\n${errors}\ninstead of:\n${ERRORS}")
endif()
if(NOT DEFINED EXPECTED)
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${ACTUAL}
                RESULT_VARIABLE differ)
if(differ)
  execute_process(COMMAND diff -a ${EXPECTED} ${ACTUAL} OUTPUT_VARIABLE difference)
  string(SUBSTRING "${difference}" 0 4000 difference)
  message(FATAL_ERROR "output differs from ${EXPECTED}:\n${difference}")
endif()
