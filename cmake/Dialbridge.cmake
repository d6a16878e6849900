# Shared build helpers.

# Our own code builds with every warning as an error.
function(dialbridge_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# dialbridge_library(name SOURCES ... LIBS ...): one static library of src/.
function(dialbridge_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  dialbridge_warnings(${name})
endfunction()

# dialbridge_test(name SOURCES ... LIBS ...): one GoogleTest program, registered with ctest.
function(dialbridge_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} dialbridge_testsupport GTest::gmock GTest::gtest_main)
  dialbridge_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "DIALBRIDGE_RESOURCES=${CMAKE_SOURCE_DIR}/resources")
endfunction()
