# Run after a test program is linked: asks it for its cases and writes a CTest file
# with one entry per test suite, so one process runs every case of a suite.
#   cmake -DTEST_PROGRAM=... -DTEST_OUTPUT=... -DTEST_WORKING_DIR=... -DTEST_PROPERTIES=...
#         -DTEST_TIMEOUT=... -P TavloTestSuites.cmake
# TEST_PROPERTIES is a list of "KEY;VALUE" pairs given to set_tests_properties for every
# entry, its semicolons escaped as "<sc>" so the list survives the command line.
execute_process(
  COMMAND ${TEST_PROGRAM} --gtest_list_tests
  WORKING_DIRECTORY ${TEST_WORKING_DIR}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE status
  TIMEOUT 120)
if(NOT status EQUAL 0)
  file(REMOVE ${TEST_OUTPUT})
  message(FATAL_ERROR "${TEST_PROGRAM} --gtest_list_tests failed (${status}):\n${listing}\n${listing_errors}")
endif()

# Suites are the lines that do not start with a space: "Suite." or "Prefix/Suite.  # TypeParam = ...".
string(REPLACE ";" "<sc>" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)

string(REPLACE "<sc>" ";" properties "${TEST_PROPERTIES}")
set(script "")
foreach(suite IN LISTS suites)
  # The filter names the suite's cases only: "Suite.*" never reaches "SuiteTwo".
  string(APPEND script
    "add_test([==[${suite}]==] [==[${TEST_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
    " TIMEOUT ${TEST_TIMEOUT}")
  set(key "")
  foreach(item IN LISTS properties)
    if(key STREQUAL "")
      set(key "${item}")
    else()
      string(APPEND script " ${key} [==[${item}]==]")
      set(key "")
    endif()
  endforeach()
  string(APPEND script ")\n")
endforeach()
file(WRITE ${TEST_OUTPUT} "${script}")
