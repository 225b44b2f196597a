# The sanitizers write their reports into REPORT_DIR, also those of the processes a test
# starts (simulator, kvx2ctl, kvx2), whose crash the test itself may never see.
# With CLEAR set this empties the folder before the suite; otherwise it prints every
# report and fails when there is one.
if(CLEAR)
  file(REMOVE_RECURSE "${REPORT_DIR}")
  file(MAKE_DIRECTORY "${REPORT_DIR}")
  return()
endif()
file(GLOB reports "${REPORT_DIR}/*")
foreach(report IN LISTS reports)
  file(READ "${report}" text)
  message("${report}:\n${text}")
endforeach()
list(LENGTH reports count)
if(count GREATER 0)
  message(FATAL_ERROR "${count} sanitizer report(s) in ${REPORT_DIR}")
endif()
