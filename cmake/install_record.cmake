# Run by cmake --install as its first step, after each rule and as its last
# step: keeps a record of the files it wrote and the folders it made, apart
# from install_manifest.txt, which cpack rewrites with the package's files.
# cmake/uninstall.cmake reads it. Each path is where the install wrote, with
# DESTDIR: a staged install's record names the stage, never the place the
# stage is for.
#
# Set by the caller: rectworld_record_step (begin, so_far or end), rectworld_records
# (the folder of records) and, to begin, rectworld_record_dirs (the folders the
# install writes into, below its prefix).
# A relative DESTDIR is the install's folder's; the record names every path
# whole and in one spelling (uninstall runs in the build's folder and
# compares them), so a trailing slash or a doubled one makes no other path.
function(rectworld_record_path path out)
  cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "$ENV{PWD}" NORMALIZE)
  string(REGEX REPLACE "(.)/$" "\\1" path "${path}")
  set(${out}
      "${path}"
      PARENT_SCOPE)
endfunction()
set(stage "$ENV{DESTDIR}")
if(NOT stage STREQUAL "")
  rectworld_record_path("${stage}" stage)
endif()
rectworld_record_path("${stage}/${CMAKE_INSTALL_PREFIX}" root)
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
  # A record kept before records said where they were made named a staged
  # install's files without DESTDIR: its folders hold, its files are the
  # ones this install writes again.
  if(EXISTS "${record}")
    file(STRINGS "${record}" rectworld_recorded REGEX "^dir ")
    file(STRINGS "${record}" rooted REGEX "^root ")
    if(rooted STREQUAL "root ${root}")
      file(STRINGS "${record}" rectworld_recorded REGEX "^(file|dir) ")
    endif()
  endif()
  set(rectworld_made "")
  foreach(dir IN LISTS rectworld_record_dirs)
    rectworld_record_path("${root}/${dir}" path)
    while(NOT EXISTS "${path}")
      list(APPEND rectworld_made "dir ${path}")
      get_filename_component(path "${path}" DIRECTORY)
    endwhile()
  endforeach()
else()
  # The record says first where it was made; uninstall removes nothing of a
  # record whose paths lie elsewhere.
  set(lines "root ${root}" ${rectworld_recorded} ${rectworld_made})
  # The manifest names each file where it goes once the stage is copied to
  # its place, without DESTDIR: the record keeps where the install wrote it.
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    rectworld_record_path("${stage}/${file}" file)
    list(APPEND lines "file ${file}")
  endforeach()
  list(REMOVE_DUPLICATES lines)
  list(JOIN lines "\n" text)
  file(WRITE "${record}" "${text}\n")
endif()
