# The target coverage_report: after ctest, the line and branch coverage of
# the programs' own code (core/, app/ and selftest/), a view of what the
# tests reach, not a gate.
find_program(GCOVR gcovr REQUIRED)
set(coverage_filters --filter ${PROJECT_SOURCE_DIR}/core/ --filter ${PROJECT_SOURCE_DIR}/app/
                     --filter ${PROJECT_SOURCE_DIR}/selftest/)
add_custom_target(
  coverage_report
  COMMAND ${GCOVR} --root ${PROJECT_SOURCE_DIR} ${coverage_filters} --object-directory
          ${PROJECT_BINARY_DIR}
  COMMAND ${GCOVR} --root ${PROJECT_SOURCE_DIR} ${coverage_filters} --object-directory
          ${PROJECT_BINARY_DIR} --branches --exclude-throw-branches --exclude-unreachable-branches
  COMMENT "Line and branch coverage of core/, app/ and selftest/"
  VERBATIM)
