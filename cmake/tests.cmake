# w16_add_test(NAME SOURCES files... [LIBRARIES libs...] [PROGRAMS targets...]
#              [TIMEOUT seconds] [PREFIX prefix] [RUNS ctest-name filter ...]
#              [PROPERTIES ctest-properties...])
#
# Declares the GoogleTest program test_NAME: its sources, the libraries it
# links besides the test support and GoogleTest, and the built programs its
# tests run. The test program is built after each of them, so a test never
# runs a program older than its sources, and learns its path as
# <PROGRAM>_PATH (upper case, "-" as "_": TAVRIN_PATH, SETLARK_PACK_PATH).
#
# Every GoogleTest case becomes a CTest test named PREFIX + Suite.Case,
# unless RUNS names CTest tests, each with the --gtest_filter it runs.
# TIMEOUT is each test's limit: a few times what the slowest of them needs
# in the sanitizer build, so that a hang fails fast (W16_TEST_TIMEOUT when
# not given).
set(W16_TEST_TIMEOUT 20)

function(w16_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT;PREFIX" "SOURCES;LIBRARIES;PROGRAMS;RUNS;PROPERTIES" ${ARGN})
  if(NOT T_SOURCES)
    message(FATAL_ERROR "w16_add_test(${name}): no SOURCES")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT ${W16_TEST_TIMEOUT})
  endif()
  set(target test_${name})
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE w16_test_support ${T_LIBRARIES} GTest::gtest GTest::gtest_main
    Threads::Threads)
  target_compile_definitions(${target} PRIVATE W16_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    W16_BINARY_DIR="${CMAKE_BINARY_DIR}")
  foreach(program ${T_PROGRAMS})
    add_dependencies(${target} ${program})
    string(TOUPPER ${program} define)
    string(REPLACE "-" "_" define ${define})
    target_compile_definitions(${target} PRIVATE ${define}_PATH="$<TARGET_FILE:${program}>")
  endforeach()
  if(T_RUNS)
    list(LENGTH T_RUNS n)
    math(EXPR odd "${n} % 2")
    if(odd)
      message(FATAL_ERROR "w16_add_test(${name}): RUNS takes pairs of a test name and a filter")
    endif()
    while(T_RUNS)
      list(POP_FRONT T_RUNS run filter)
      add_test(NAME ${run} COMMAND ${target} --gtest_filter=${filter})
      set_tests_properties(${run} PROPERTIES TIMEOUT ${T_TIMEOUT} ${T_PROPERTIES})
    endwhile()
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${T_PREFIX}"
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR} PROPERTIES TIMEOUT ${T_TIMEOUT} ${T_PROPERTIES})
  endif()
endfunction()
