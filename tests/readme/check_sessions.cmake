# Reads every ```text block of README, each a session: types the commands its
# prompt lines show into PROGRAM, and fails unless every run of the block's
# lines between two "..." lines stands, in order, in what a terminal would
# show: the program's output with each typed command after its prompt.
cmake_minimum_required(VERSION 3.25)
# The prompt's last line, which a terminal shows before the typed command.
file(READ ${PROMPT_FILE} prompt)
string(REGEX REPLACE "^.*\n" "" prompt "${prompt}")

# Finds `run` in `rest` after what earlier runs matched; fails without it.
function(find_run run)
  string(STRIP "${run}" trimmed)
  if(trimmed STREQUAL "")
    return()
  endif()
  string(FIND "${rest}" "${run}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the README's example shows what the program does not print:\n${run}")
  endif()
  string(LENGTH "${run}" size)
  math(EXPR found "${found} + ${size}")
  string(SUBSTRING "${rest}" ${found} -1 rest)
  set(rest
      "${rest}"
      PARENT_SCOPE)
endfunction()

# Plays the session `block` and checks that it shows what the program prints.
function(check_session block)
  # The commands, in the order the block types them.
  string(REPLACE "\n" ";" lines "${block}")
  set(commands "")
  foreach(line IN LISTS lines)
    string(FIND "${line}" "${prompt}" prompt_at)
    if(prompt_at EQUAL 0)
      string(LENGTH "${prompt}" size)
      string(SUBSTRING "${line}" ${size} -1 command)
      list(APPEND commands "${command}")
    endif()
  endforeach()
  list(LENGTH commands count)
  if(count EQUAL 0)
    message(FATAL_ERROR "the README's example types no command")
  endif()
  string(REPLACE ";" "\n" input "${commands}")
  file(WRITE ${WORK}/session.in "${input}\n")
  execute_process(
    COMMAND ${PROGRAM}
    INPUT_FILE ${WORK}/session.in
    OUTPUT_VARIABLE output
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} exited with ${status}")
  endif()

  # What a terminal shows: each prompt followed by the command typed there.
  set(transcript "")
  foreach(command IN LISTS commands)
    string(FIND "${output}" "${prompt}" next)
    if(next EQUAL -1)
      message(FATAL_ERROR "fewer prompts than commands in the output")
    endif()
    string(LENGTH "${prompt}" size)
    math(EXPR after "${next} + ${size}")
    string(SUBSTRING "${output}" 0 ${after} head)
    string(SUBSTRING "${output}" ${after} -1 output)
    string(APPEND transcript "${head}${command}\n")
  endforeach()
  string(APPEND transcript "${output}")

  # Every run of lines between "..." lines, found in order.
  set(rest "${transcript}")
  set(run "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "...")
      find_run("${run}")
      set(run "")
    else()
      string(APPEND run "${line}\n")
    endif()
  endforeach()
  find_run("${run}")
endfunction()

file(READ ${README} readme)
set(sessions 0)
while(TRUE)
  string(FIND "${readme}" "```text\n" start)
  if(start EQUAL -1)
    break()
  endif()
  math(EXPR start "${start} + 8")
  string(SUBSTRING "${readme}" ${start} -1 readme)
  string(FIND "${readme}" "```\n" end)
  string(SUBSTRING "${readme}" 0 ${end} block)
  string(SUBSTRING "${readme}" ${end} -1 readme)
  string(REGEX REPLACE "\n$" "" block "${block}")
  check_session("${block}")
  math(EXPR sessions "${sessions} + 1")
endwhile()
if(sessions LESS 3)
  message(FATAL_ERROR "the README shows ${sessions} sessions, not the three it should")
endif()
