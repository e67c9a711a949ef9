# Checks the manual page PAGE with GROFF: it must format with no warning at
# all, and name every command word in WORDS and every exit status in
# STATUSES, each as an entry of its EXIT STATUS section.
execute_process(
  COMMAND ${GROFF} -man -ww -z ${PAGE}
  ERROR_VARIABLE warnings
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "${PAGE} does not format cleanly (status ${status}):\n${warnings}")
endif()
execute_process(
  COMMAND ${GROFF} -man -Tascii -P-cbou ${PAGE}
  OUTPUT_VARIABLE text
  ERROR_QUIET)

set(missing "")
foreach(word IN LISTS WORDS)
  if(NOT text MATCHES "[^a-z]${word}[^a-z]")
    list(APPEND missing "command word '${word}'")
  endif()
endforeach()
string(REGEX MATCH "\nEXIT STATUS\n(.*)" section "${text}")
string(REGEX REPLACE "\n[A-Z][A-Z ]+\n.*" "" section "${CMAKE_MATCH_1}")
foreach(status IN LISTS STATUSES)
  if(NOT section MATCHES "(^|\n) +([0-9]+, )*${status}[ \n,]")
    list(APPEND missing "exit status ${status}")
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "${PAGE} lacks: ${missing}")
endif()
