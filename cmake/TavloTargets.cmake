# Shared build conventions: warning flags, sanitizers, and helpers that make one
# static library per directory and one test program per tests/ folder.

set(TAVLO_WARNING_FLAGS -Wall -Wextra)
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

# tavlo_library(NAME SOURCES... DEPS ...): a static library of our own code.
function(tavlo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TAVLO_WARNING_FLAGS})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# tavlo_glob_sources(VAR DIR): every .cpp directly in DIR.
function(tavlo_glob_sources var dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# tavlo_tests(NAME DIR DEPS ... [PROPERTIES ...]): one GoogleTest program from DIR/*.cpp,
# registered with CTest; PROPERTIES are further test properties of every test it holds.
function(tavlo_tests name dir)
  if(NOT TAVLO_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS;DEFINES;PROPERTIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TAVLO_WARNING_FLAGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(ARG_DEFINES)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
  endif()
  # Scratch files go to this build's own folder, so test runs of two checkouts never share a name.
  set(scratch ${CMAKE_BINARY_DIR}/test-scratch)
  file(MAKE_DIRECTORY ${scratch})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 ENVIRONMENT "TEST_TMPDIR=${scratch}" ${ARG_PROPERTIES})
endfunction()
