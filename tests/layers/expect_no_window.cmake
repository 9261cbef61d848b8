# cmake -DBINARY_DIR=<build tree> -DTARGET=<target> [-DMISSING=<regex>]
#       -P expect_no_window.cmake
# Builds TARGET, which includes a header from a layer above the libraries it
# is built against, and passes only when that fails for the reason it should:
# the header is not on those libraries' include path. MISSING matches the
# header that must be missing; by default any Qt header (a window's header
# against the widget-free libraries, whose path lacks the Qt Widgets).
if(NOT DEFINED MISSING)
  set(MISSING "Q[A-Za-z]+")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} built: a header from above is within its reach")
endif()
if(NOT output MATCHES "${MISSING}'?:? (No such file or directory|file not found)")
  message(FATAL_ERROR "${TARGET} failed, but not for a missing ${MISSING}:\n${output}")
endif()
message(STATUS "${TARGET} does not compile, as it should:\n${CMAKE_MATCH_0}")
