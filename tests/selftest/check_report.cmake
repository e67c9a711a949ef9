# Runs the self-test PROGRAM, which must exit with 0, and compares its whole
# report with EXPECTED, the report of the fixed-clock build. Its ids come
# from the real clock, so every digit is read as any digit on both sides.
execute_process(
  COMMAND ${PROGRAM}
  OUTPUT_VARIABLE report
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} exited with ${status}\n${errors}\n--- report:\n${report}")
endif()
file(READ ${EXPECTED} expected)
string(REGEX REPLACE "[0-9]" "#" report_shape "${report}")
string(REGEX REPLACE "[0-9]" "#" expected_shape "${expected}")
if(NOT report_shape STREQUAL expected_shape)
  message(FATAL_ERROR "the report differs from ${EXPECTED} by more than its ids:\n${report}")
endif()
