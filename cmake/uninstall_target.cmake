# The install's own record of what it wrote and made, begun here as the
# install's first step, and the target uninstall that undoes it: cpack
# rewrites install_manifest.txt with the package's files.
set(RECTWORLD_INSTALL_RECORDS ${PROJECT_BINARY_DIR}/installed)
set(installed_dirs ${RECTWORLD_GAMES_DIR} ${CMAKE_INSTALL_MANDIR}/man6 ${CMAKE_INSTALL_DOCDIR}
                   ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides)
install(
  CODE "set(rectworld_record_step begin)
  set(rectworld_records \"${RECTWORLD_INSTALL_RECORDS}\")
  set(rectworld_record_dirs \"${installed_dirs}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/install_record.cmake\")")
# Called after each install rule: the record is written anew with what the
# install has written so far, so that an install cut short (cmake --install
# | head -2) leaves a record of every file it wrote.
function(rectworld_record_installed)
  install(CODE "set(rectworld_record_step so_far)
  include(\"${PROJECT_SOURCE_DIR}/cmake/install_record.cmake\")")
endfunction()
add_custom_target(
  uninstall
  COMMAND ${CMAKE_COMMAND} -DRECORDS=${RECTWORLD_INSTALL_RECORDS} -P
          ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Undoing what cmake --install wrote from this build"
  VERBATIM)
