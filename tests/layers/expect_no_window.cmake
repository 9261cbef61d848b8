# cmake -DBINARY_DIR=<build tree> -DTARGET=<target> -P expect_no_window.cmake
# Builds TARGET, which includes a window's header against the widget-free
# libraries, and passes only when that fails for the reason it should: the
# Qt Widgets headers are not on those libraries' include path.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} built: a widget-free library reaches the Qt Widgets headers")
endif()
if(NOT output MATCHES "Q[A-Za-z]+'?:? (No such file or directory|file not found)")
  message(FATAL_ERROR "${TARGET} failed, but not for a missing Qt header:\n${output}")
endif()
message(STATUS "${TARGET} does not compile, as it should:\n${CMAKE_MATCH_0}")
