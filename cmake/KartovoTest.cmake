# kartovo_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One Qt Test executable registered with CTest, run headless on the offscreen
# platform with fonts that do not vary from machine to machine.
# Under the sanitizers, leaks of the system's font library (which keeps some
# allocations for the life of the process) are not the program's.
set(KARTOVO_TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu;LC_ALL=C.UTF-8")
if(KARTOVO_SANITIZE)
  list(APPEND KARTOVO_TEST_ENVIRONMENT
       "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/fuzz/lsan.supp:print_suppressions=0")
endif()

#
# RUNNER <program>: the test executable is run by that program (its path the
# last argument), which exits with 77 when it cannot set up what the test
# needs; CTest then counts the test as skipped.
function(kartovo_add_test name)
  cmake_parse_arguments(ARG "" "RUNNER" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  # Above every layer: a test sees the whole source tree.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(ARG_RUNNER)
    add_test(NAME ${name} COMMAND ${ARG_RUNNER} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${KARTOVO_TEST_ENVIRONMENT}"
    TIMEOUT 300)
endfunction()
