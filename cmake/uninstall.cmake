# cmake --build <build> --target uninstall: undoes every cmake --install made
# from this build, from the records cmake/install_record.cmake kept: removes
# the files it wrote, then the folders it made, where they are left empty.
#
# Set by the caller: RECORDS, the folder of records.
file(GLOB records "${RECORDS}/*.txt")
if(NOT records)
  message(STATUS "Nothing installed from this build is recorded")
endif()
foreach(record IN LISTS records)
  file(STRINGS "${record}" lines)
  set(dirs "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^file (.+)$")
      if(EXISTS "${CMAKE_MATCH_1}" OR IS_SYMLINK "${CMAKE_MATCH_1}")
        message(STATUS "Removing ${CMAKE_MATCH_1}")
        file(REMOVE "${CMAKE_MATCH_1}")
      endif()
    elseif(line MATCHES "^dir (.+)$")
      list(APPEND dirs "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  # A folder sorts after the folders it holds in descending order, so each
  # is looked at once what it held is gone.
  list(SORT dirs ORDER DESCENDING)
  foreach(dir IN LISTS dirs)
    file(
      GLOB left
      LIST_DIRECTORIES true
      "${dir}/*" "${dir}/.*")
    if(IS_DIRECTORY "${dir}" AND NOT left)
      message(STATUS "Removing ${dir}/")
      file(REMOVE_RECURSE "${dir}")
    endif()
  endforeach()
  file(REMOVE "${record}")
endforeach()
