# GNU readline, with terminfo, for line editing at a terminal, where it is
# found; without it the program reads every line plainly, as it always does
# off a terminal. Sets READLINE_FOUND and the target PkgConfig::READLINE.
if(RECTWORLD_LINE_EDITING)
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    # terminfo, which readline draws with, also tells whether there are colours.
    pkg_check_modules(READLINE QUIET IMPORTED_TARGET readline tinfo)
  endif()
endif()
