# Run after a test program is linked: asks it for its suites and writes a CTest file
# with one entry per group of up to TEST_BATCH suites, named after them
# ("SuiteA+SuiteB+..."), so one process runs every case of a group. Starting a Debug
# program with the sanitizers costs a second or two of loading and relocating before
# the first case runs, more than most suites take: one process per suite made that
# start-up most of a test run.
#   cmake -DTEST_PROGRAM=... -DTEST_OUTPUT=... -DTEST_WORKING_DIR=... -DTEST_PROPERTIES=...
#         -DTEST_TIMEOUT=... -DTEST_BATCH=... -P TavloTestSuites.cmake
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
if(NOT TEST_BATCH GREATER 0)
  set(TEST_BATCH 1)
endif()

# Consecutive suites in the program's own order make a group.
set(groups)
set(group "")
set(count 0)
foreach(suite IN LISTS suites)
  if(count EQUAL TEST_BATCH)
    list(APPEND groups "${group}")
    set(group "")
    set(count 0)
  endif()
  if(group STREQUAL "")
    set(group "${suite}")
  else()
    string(APPEND group "+${suite}")
  endif()
  math(EXPR count "${count} + 1")
endforeach()
if(NOT group STREQUAL "")
  list(APPEND groups "${group}")
endif()

set(script "")
foreach(group IN LISTS groups)
  # The filter names each suite's cases only: "Suite.*" never reaches "SuiteTwo".
  string(REPLACE "+" ".*:" filter "${group}")
  string(APPEND script
    "add_test([==[${group}]==] [==[${TEST_PROGRAM}]==] [==[--gtest_filter=${filter}.*]==])\n"
    "set_tests_properties([==[${group}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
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
