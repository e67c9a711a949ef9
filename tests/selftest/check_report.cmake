# Runs the self-test PROGRAM and checks its report. By default it must exit 0
# with four "Sucess!" verdicts and the messages its scenarios provoke: four
# limit messages, nine checker refusals, two overlap messages, three refused
# moves, no contact warning and a single picture. With EXPECT_FAILURE it must
# exit 1 and say "Failed." for every scenario.
execute_process(COMMAND ${PROGRAM} OUTPUT_VARIABLE report RESULT_VARIABLE status)

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/occurrences.cmake)

set(problems "")
function(expect needle wanted)
  occurrences("${report}" "${needle}" found)
  if(NOT found EQUAL wanted)
    set(problems "${problems}\n  '${needle}': ${found} times, wanted ${wanted}" PARENT_SCOPE)
  endif()
endfunction()

if(EXPECT_FAILURE)
  if(NOT status EQUAL 1)
    set(problems "${problems}\n  exit status ${status}, wanted 1")
  endif()
  expect("Failed." 4)
  expect("Sucess!" 0)
else()
  if(NOT status EQUAL 0)
    set(problems "${problems}\n  exit status ${status}, wanted 0")
  endif()
  expect("Sucess!" 4)
  expect("Failed." 0)
  expect("\nLimit of 10 rectangles reached." 4)
  expect("\nInvalid \"x\" coordinate" 2)
  expect("\nInvalid \"y\" coordinate" 2)
  expect("\nInvalid, the \"l\" value" 1)
  expect("\nInvalid, the \"h\" value" 1)
  expect("sum of x and l - 1" 2)
  expect("sum of y and h - 1" 1)
  expect("\nInvalid" 11) # the nine refusals above, the two overlaps and nothing else
  expect("there's a rectangle in the desired area" 2)
  expect("\nIt's not possible to move the rectangle" 3)
  expect("Warning" 0)
  expect("Error" 0)
  string(REGEX MATCHALL "\n([.X+0-9] )+" rows "${report}")
  list(LENGTH rows picture_rows)
  if(NOT picture_rows EQUAL 25)
    set(problems "${problems}\n  ${picture_rows} picture rows, wanted one picture of 25")
  endif()
endif()

if(NOT problems STREQUAL "")
  message(FATAL_ERROR "the self-test report is not as it should be:${problems}\n--- report:\n${report}")
endif()
