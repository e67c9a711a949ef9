# Run by CPack before it makes the package (CPACK_PRE_BUILD_SCRIPTS): strips
# the programs as Debian's own dh_strip does, the symbols and the sections
# no program needs (.comment, .note) alike, so that the package holds
# nothing lintian calls unneeded.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/games/*")
foreach(program IN LISTS programs)
  execute_process(
    COMMAND "${CPACK_RECTWORLD_STRIP}" --remove-section=.comment --remove-section=.note
            --strip-unneeded "${program}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not strip ${program}")
  endif()
endforeach()
