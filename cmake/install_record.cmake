# Run by cmake --install as its first step, after each rule and as its last
# step: keeps a record of the files it wrote and the folders it made, apart
# from install_manifest.txt, which cpack rewrites with the package's files.
# cmake/uninstall.cmake reads it.
#
# Set by the caller: rectworld_record_step (begin, so_far or end), rectworld_records
# (the folder of records) and, to begin, rectworld_record_dirs (the folders the
# install writes into, below its prefix).
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
# cpack installs into a folder of its own to package it: nothing to undo.
if(root MATCHES "/_CPack_Packages/")
  return()
endif()
# One record for each place installed into.
string(MAKE_C_IDENTIFIER "${root}" name)
set(record "${rectworld_records}/${name}.txt")

if(rectworld_record_step STREQUAL "begin")
  # What an earlier install into the same place wrote and made is still its
  # own, even where this one writes less.
  set(rectworld_recorded "")
  if(EXISTS "${record}")
    file(STRINGS "${record}" rectworld_recorded)
  endif()
  set(rectworld_made "")
  foreach(dir IN LISTS rectworld_record_dirs)
    set(path "${root}/${dir}")
    while(NOT EXISTS "${path}")
      list(APPEND rectworld_made "dir ${path}")
      get_filename_component(path "${path}" DIRECTORY)
    endwhile()
  endforeach()
else()
  set(lines ${rectworld_recorded} ${rectworld_made})
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    list(APPEND lines "file ${file}")
  endforeach()
  list(REMOVE_DUPLICATES lines)
  list(JOIN lines "\n" text)
  file(WRITE "${record}" "${text}\n")
endif()
