# Shared build conventions: warning flags, sanitizers, and helpers that make one
# static library per directory and one test program per tests/ folder.

set(TAVLO_WARNING_FLAGS -Wall -Wextra)
# GCC's flow analysis at -O2/-O3 reports these inside the standard library's own
# inlined copies and moves (std::string, std::vector), never in our code, and a
# newcomer's first build reads the hundreds of lines as failure; the Debug build
# keeps them on, so a real out-of-bounds access is still reported there.
if(CMAKE_BUILD_TYPE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND TAVLO_WARNING_FLAGS -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  else()
    # Clang (the fuzzing and web builds) knows only this one of them.
    list(APPEND TAVLO_WARNING_FLAGS -Wno-array-bounds)
  endif()
endif()
if(TAVLO_WERROR)
  list(APPEND TAVLO_WARNING_FLAGS -Werror)
endif()

if(TAVLO_SANITIZE)
  # GCC's "undefined" leaves out float-to-integer overflow, which we want caught too.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# Fuzzing instruments all of our code for coverage and checks it with the same
# sanitizers; only the fuzz targets themselves link libFuzzer's main.
if(TAVLO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TAVLO_FUZZ needs clang: run ./dev fuzz, which configures build/fuzz with it")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# A second build of the same commit is mostly cache hits, also from a clone in
# another folder (CI builds a fresh clone right after the developer built the same
# commit): paths under the source root are hashed relative to it, the working folder
# is left out of the hash, and the paths written into objects (__FILE__, debug
# information) are made relative too. The precompiled GoogleTest header is cached
# only when its time macros and definitions may be ignored.
# emcc takes ccache as clang does: the web runtime's objects are cached too.
find_program(TAVLO_CCACHE ccache)
if(TAVLO_CCACHE)
  set(TAVLO_CCACHE_SLOPPINESS "$ENV{CCACHE_SLOPPINESS}")
  if(NOT TAVLO_CCACHE_SLOPPINESS)
    set(TAVLO_CCACHE_SLOPPINESS pch_defines,time_macros)
  endif()
  # The system's env sets the cache's variables: `cmake -E env` costs a fifth of a
  # second a compilation, two thirds of a cache hit's time.
  find_program(TAVLO_ENV env)
  if(TAVLO_ENV)
    set(env_command ${TAVLO_ENV})
  else()
    set(env_command ${CMAKE_COMMAND} -E env)
  endif()
  set(launcher ${env_command} CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=${TAVLO_CCACHE_SLOPPINESS} ${TAVLO_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
endif()

# mold links the large test programs several times faster than GNU ld (it writes no
# Windows programs).
find_program(TAVLO_MOLD mold)
if(TAVLO_MOLD AND NOT TAVLO_FUZZ AND NOT WIN32 AND NOT EMSCRIPTEN)
  add_link_options(-fuse-ld=mold)
endif()

# The sanitizer build keeps line tables only: stack traces still name file and line,
# and objects and links are several times smaller. TAVLO_FULL_DEBUG brings full -g back.
if(TAVLO_SANITIZE AND NOT TAVLO_FULL_DEBUG)
  set(CMAKE_C_FLAGS_DEBUG "-g1")
  set(CMAKE_CXX_FLAGS_DEBUG "-g1")
endif()

# tavlo_library(NAME SOURCES... DEPS ...): a library of our own code; shared in the
# Debug build, so the many test programs link against one copy instead of each
# carrying every library, and static elsewhere, so the programs stand alone.
# Its files compile TAVLO_UNITY_BATCH at a time as one source, which roughly halves
# what a cold build spends on them.
if(TAVLO_SHARED_LIBS)
  set(TAVLO_LIBRARY_KIND SHARED)
else()
  set(TAVLO_LIBRARY_KIND STATIC)
endif()
function(tavlo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} ${TAVLO_LIBRARY_KIND} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TAVLO_WARNING_FLAGS})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(TAVLO_UNITY_BATCH GREATER 1)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TAVLO_UNITY_BATCH})
  endif()
endfunction()

# tavlo_glob_sources(VAR DIR): every .cpp directly in DIR.
function(tavlo_glob_sources var dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# tavlo_wired_editor(TESTS): the test program's tests run in an editor wired as every
# program wires it (registerEditor before the first test); TESTS links tvu_editor.
function(tavlo_wired_editor name)
  if(TARGET ${name})
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/editor/compose/testing/wired_editor.cpp)
  endif()
endfunction()

function(tavlo_skip_pch_for_c target)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.c$")
  if(sources)
    set_source_files_properties(${sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# tavlo_source_definitions(TARGET NAME=VALUE...): path macros of a test program. The
# values are paths of this checkout or build folder; on a command line they would
# keep a clone in another folder from sharing the cached objects, so the macro reads
# its value when the program runs, from a file the build writes beside the program
# (test-support/test_paths.h). The macro is the same text in every clone, so every
# file of the program gets it and the files still compile together.
function(tavlo_source_definitions target)
  foreach(definition IN LISTS ARGN)
    string(REGEX REPLACE "=.*" "" macro "${definition}")
    target_compile_definitions(${target} PRIVATE "${macro}=tavlo_test::testPath(\"${macro}\")")
    string(REGEX REPLACE "^[^=]*=\"?" "" value "${definition}")
    string(REGEX REPLACE "\"$" "" value "${value}")
    set_property(TARGET ${target} APPEND PROPERTY TAVLO_TEST_PATHS "${macro}=${value}")
  endforeach()
  get_target_property(written ${target} TAVLO_TEST_PATHS_WRITTEN)
  if(NOT written)
    set_property(TARGET ${target} PROPERTY TAVLO_TEST_PATHS_WRITTEN ON)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL tavlo_write_test_paths ${target})")
  endif()
endfunction()

# The values behind a program's path macros, one NAME=value a line, beside the
# program, where the macros read them when it runs (test-support/test_paths.h).
function(tavlo_write_test_paths target)
  get_target_property(paths ${target} TAVLO_TEST_PATHS)
  list(JOIN paths "\n" content)
  file(GENERATE OUTPUT "$<TARGET_FILE:${target}>.paths" CONTENT "${content}\n")
endfunction()

# tavlo_tests(NAME DIR DEPS ... [PROPERTIES ...]): one GoogleTest program from DIR/*.cpp,
# registered with CTest as one entry per group of TAVLO_TEST_BATCH suites, named
# "SuiteA+SuiteB+..." (one process runs the group's cases; `ctest -R Suite` runs the
# group holding Suite, `bin/NAME --gtest_filter='Suite.*'` the suite alone and
# `--gtest_filter=Suite.Case` one case); PROPERTIES are further test properties of
# every entry.
function(tavlo_tests name dir)
  if(NOT TAVLO_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "CASE_PER_PROCESS" "" "DEPS;DEFINES;PROPERTIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TAVLO_WARNING_FLAGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Reading GoogleTest's and GoogleMock's headers is most of what a small test file
  # costs to compile: every test program shares one precompiled copy of them.
  if(NOT TARGET tavlo_gtest_pch)
    file(WRITE ${CMAKE_BINARY_DIR}/gtest_pch.cpp "")
    add_library(tavlo_gtest_pch OBJECT ${CMAKE_BINARY_DIR}/gtest_pch.cpp)
    target_compile_options(tavlo_gtest_pch PRIVATE ${TAVLO_WARNING_FLAGS})
    target_link_libraries(tavlo_gtest_pch PRIVATE GTest::gtest GTest::gmock)
    target_precompile_headers(tavlo_gtest_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
    if(CMAKE_CXX_COMPILER_LAUNCHER)
      set_property(TARGET tavlo_gtest_pch PROPERTY CXX_COMPILER_LAUNCHER
        sh ${PROJECT_SOURCE_DIR}/cmake/fresh_output_launcher.sh ${CMAKE_CXX_COMPILER_LAUNCHER})
    endif()
  endif()
  target_precompile_headers(${name} REUSE_FROM tavlo_gtest_pch)
  # A cold build spends most of its time on test files, each reading the same
  # headers of the code it tests: up to TAVLO_UNITY_BATCH of them are compiled as
  # one.
  if(TAVLO_UNITY_BATCH GREATER 1)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TAVLO_UNITY_BATCH})
  endif()
  # C sources (the C interface's layout checks) take no C++ header; they may be
  # added after this call, so they are marked once the folder is read.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL tavlo_skip_pch_for_c ${name})")
  if(ARG_DEFINES)
    tavlo_source_definitions(${name} ${ARG_DEFINES})
  endif()
  # Scratch files go to this build's own folder, so test runs of two checkouts never share a name.
  set(scratch ${CMAKE_BINARY_DIR}/test-scratch)
  file(MAKE_DIRECTORY ${scratch})
  # CASE_PER_PROCESS: each case its own entry and process, for programs whose cases
  # cannot share one (SDL's X11 video does not always come back in a process that
  # has already started and stopped it).
  if(ARG_CASE_PER_PROCESS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
      PROPERTIES TIMEOUT 600 ENVIRONMENT "TEST_TMPDIR=${scratch}" ${ARG_PROPERTIES})
    return()
  endif()
  # The suites are listed once the program is linked, as gtest_discover_tests does
  # for single cases.
  set(properties ENVIRONMENT "TEST_TMPDIR=${scratch}" ${ARG_PROPERTIES})
  # Suites that take turns on one display form a chain that nothing else can
  # shorten: start them before the rest. They keep a process each, as a display
  # library started and stopped once may not come back in the same process.
  set(batch ${TAVLO_TEST_BATCH})
  if("RESOURCE_LOCK" IN_LIST ARG_PROPERTIES)
    list(APPEND properties COST 1000)
    set(batch 1)
  endif()
  string(REPLACE ";" "<sc>" properties "${properties}")
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DTEST_PROGRAM=$<TARGET_FILE:${name}> -DTEST_OUTPUT=${listing}
            -DTEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR} "-DTEST_PROPERTIES=${properties}"
            -DTEST_TIMEOUT=1800 -DTEST_BATCH=${batch} -P ${PROJECT_SOURCE_DIR}/cmake/TavloTestSuites.cmake
    BYPRODUCTS ${listing}
    VERBATIM)
  # Until the program is built, CTest shows one failing entry in place of its suites.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${listing}]==])\n"
    "  include([==[${listing}]==])\n"
    "else()\n"
    "  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
