# Runs PROGRAM (a build with the failing allocator) on INPUT once for every
# allocation k that the run makes: with only the k-th failing, and with every
# one from the k-th on failing. Each run must print an allocation message,
# carry on to the end of its input and exit with 0 (1, with only the record's
# message, when the very first allocation, the command record, fails), and
# the sanitizers, when built in, must report nothing. Over the whole sweep,
# every allocation message of the program must have been printed.
cmake_minimum_required(VERSION 3.25)
file(READ ${PROMPT_FILE} PROMPT)
set(MESSAGES
    "Error, insuficient memory (coordinate collision_warning)"
    "Error, insuficient memory (collision_dection1)"
    "Error, insuficient memory (collision_dection2)"
    "\nError memory allocation, rectangle\n"
    "\nError, insuficient memory (command line)\n"
    "\nError, insuficient memory (argument copy)\n")

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env RECTWORLD_REPORT_ALLOCATIONS=1 ${PROGRAM}
  INPUT_FILE ${INPUT}
  OUTPUT_QUIET
  ERROR_VARIABLE report
  RESULT_VARIABLE status)
string(REGEX MATCH "allocations: ([0-9]+)" found "${report}")
set(total ${CMAKE_MATCH_1})
if(NOT status EQUAL 0
   OR total STREQUAL ""
   OR total LESS 20)
  message(FATAL_ERROR "the counting run failed (status ${status}): ${report}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/occurrences.cmake)

# Counts the allocation messages in TEXT, and notes in `seen` which came.
set(seen "")
function(count_messages text result)
  set(count 0)
  foreach(message IN LISTS MESSAGES)
    occurrences("${text}" "${message}" found)
    math(EXPR count "${count} + ${found}")
    if(found GREATER 0 AND NOT message IN_LIST seen)
      list(APPEND seen "${message}")
    endif()
  endforeach()
  set(seen
      "${seen}"
      PARENT_SCOPE)
  set(${result}
      ${count}
      PARENT_SCOPE)
endfunction()

set(failures "")
foreach(k RANGE 1 ${total})
  foreach(from 0 1)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env RECTWORLD_FAIL_AT=${k} RECTWORLD_FAIL_FROM=${from} ${PROGRAM}
      INPUT_FILE ${INPUT}
      OUTPUT_VARIABLE output
      ERROR_VARIABLE errors
      RESULT_VARIABLE status)
    set(run "allocation ${k}, later ones failing too: ${from}")
    if(NOT errors STREQUAL "")
      string(SUBSTRING "${errors}" 0 2000 errors)
      list(APPEND failures "${run}: standard error:\n${errors}")
    elseif(k EQUAL 1)
      if(NOT status EQUAL 1 OR NOT output STREQUAL "Error, insuficient memory (coordinate)")
        list(APPEND failures "${run}: status ${status}, output not the record's message alone")
      endif()
    else()
      count_messages("${output}" messages)
      string(LENGTH "${output}" size)
      string(LENGTH "${PROMPT}" prompt_size)
      math(EXPR tail "${size} - ${prompt_size}")
      string(SUBSTRING "${output}" ${tail} -1 ending)
      if(NOT status EQUAL 0)
        list(APPEND failures "${run}: exit status ${status}")
      elseif(NOT ending STREQUAL PROMPT)
        list(APPEND failures "${run}: the run did not go on to its last prompt")
      elseif(messages EQUAL 0 OR (from EQUAL 0 AND NOT messages EQUAL 1))
        list(APPEND failures "${run}: ${messages} allocation messages")
      endif()
    endif()
  endforeach()
endforeach()

foreach(message IN LISTS MESSAGES)
  if(NOT message IN_LIST seen)
    list(APPEND failures "no run printed: ${message}")
  endif()
endforeach()

list(LENGTH failures failed)
if(failed GREATER 0)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${failed} of the sweep's runs went wrong:\n${text}")
endif()
list(LENGTH MESSAGES kinds)
message(STATUS "a run makes ${total} allocations; each failed alone and from there on, "
               "and all ${kinds} allocation messages were seen, with the record's")
