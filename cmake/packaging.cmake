# What cmake --install writes beside the programs and the pages, and the
# Debian package cpack -G DEB makes of it in the release build
# (rectworld_<version>_<arch>.deb). Included last: its last step ends the
# install's own record (cmake/install_record.cmake).
# The licence, with what a build that links GNU readline is under.
install(FILES doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
rectworld_record_installed()
set(CPACK_PACKAGE_NAME rectworld)
set(CPACK_PACKAGE_VENDOR "the rectworld authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "rectworld keeps up to 10 labelled rectangles in an 80 by 25 world. Typed\n\
commands create, move and delete them; every rectangle falls until it rests\n\
on the floor or on another one, touching neighbours are reported, and the\n\
world is printed after every command. rectworld_selftest runs four fixed\n\
scenarios against the same core.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Stripped as Debian strips what it ships, before the package is made.
set(CPACK_STRIP_FILES OFF)
set(CPACK_RECTWORLD_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/strip_as_debian.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RECTWORLD_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# The last step of every install: the record of what it wrote.
install(CODE "set(rectworld_record_step end)
  include(\"${PROJECT_SOURCE_DIR}/cmake/install_record.cmake\")")
