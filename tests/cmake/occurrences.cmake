# occurrences(TEXT NEEDLE RESULT): sets RESULT to how many times NEEDLE
# stands in TEXT, without overlaps. Plain text, not a regular expression.
function(occurrences text needle result)
  set(count 0)
  string(LENGTH "${needle}" size)
  string(FIND "${text}" "${needle}" at)
  while(NOT at EQUAL -1)
    math(EXPR count "${count} + 1")
    math(EXPR at "${at} + ${size}")
    string(SUBSTRING "${text}" ${at} -1 text)
    string(FIND "${text}" "${needle}" at)
  endwhile()
  set(${result}
      ${count}
      PARENT_SCOPE)
endfunction()
