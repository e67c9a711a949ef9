# cmake --build <build> --target uninstall: undoes every cmake --install made
# from this build, from the records cmake/install_record.cmake kept: removes
# the files it wrote, then the folders it made, where they are left empty.
# A record that names a file outside the place it was made for (one kept
# before records named their place, or changed by hand) removes nothing: it
# is kept, said, and fails the target.
#
# Set by the caller: RECORDS, the folder of records.
file(GLOB records "${RECORDS}/*.txt")
if(NOT records)
  message(STATUS "Nothing installed from this build is recorded")
endif()
set(refused "")
foreach(record IN LISTS records)
  file(STRINGS "${record}" lines)
  set(root "")
  set(files "")
  set(dirs "")
  set(stray "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^root (/.+)$")
      set(root "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^file (.+)$")
      list(APPEND files "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^dir (.+)$")
      list(APPEND dirs "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  # Files lie below the root; folders made lie below it or are the folders
  # above it that the install made to reach it.
  set(below_root "${root}/")
  if(root STREQUAL "/")
    set(below_root "/")
  endif()
  foreach(file IN LISTS files)
    string(FIND "${file}" "${below_root}" at)
    if(root STREQUAL "" OR NOT at EQUAL 0)
      list(APPEND stray "${file}")
    endif()
  endforeach()
  foreach(dir IN LISTS dirs)
    string(FIND "${dir}/" "${below_root}" below)
    string(FIND "${below_root}" "${dir}/" above)
    if(root STREQUAL "" OR NOT (below EQUAL 0 OR above EQUAL 0))
      list(APPEND stray "${dir}")
    endif()
  endforeach()
  if(stray)
    list(GET stray 0 first)
    if(root STREQUAL "")
      set(why "it does not say where it was made")
    else()
      set(why "${first} is not under ${root}")
    endif()
    message(WARNING "Removing nothing that ${record} records: ${why}. "
                    "Remove those files by hand, then the record.")
    list(APPEND refused "${record}")
    continue()
  endif()
  foreach(file IN LISTS files)
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
      message(STATUS "Removing ${file}")
      file(REMOVE "${file}")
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
if(refused)
  message(FATAL_ERROR "Kept, having removed nothing of them: ${refused}")
endif()
