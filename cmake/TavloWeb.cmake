# The web runtime's build: tavlo.js, tavlo.wasm and index.html (shells/web) over the
# player's core, the engine, the script language and their readers. The C libraries
# the engine links (zlib, libxmp, libogg and libvorbis, libsamplerate) have no
# WebAssembly build in Debian: they are built from Debian's source packages with
# this compiler into TAVLO_WEB_LIBRARIES (include/ and lib/); stb's image reader is
# compiled here from the system's header. The SoundFont synthesizer is our own
# sampler (platform/soundfont/sampler/), as fluidsynth needs GLib.
set(TAVLO_TESTS OFF)
set(TAVLO_SHARED_LIBS OFF)
set(TAVLO_LIBRARY_KIND STATIC)
set(TAVLO_WEB_LIBRARIES "" CACHE PATH "Prefix holding the web runtime's C libraries built from Debian's sources")
if(NOT TAVLO_WEB_LIBRARIES OR NOT EXISTS ${TAVLO_WEB_LIBRARIES}/include)
  message(FATAL_ERROR "TAVLO_WEB_LIBRARIES must name the prefix of the web runtime's C libraries")
endif()
# libc++ 13 and musl lack a few things the shared code uses; one header fills them.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/script/values/float_charconv.h>")

function(tavlo_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(archives)
  foreach(name IN LISTS ARGN)
    list(APPEND archives ${TAVLO_WEB_LIBRARIES}/lib/lib${name}.a)
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${TAVLO_WEB_LIBRARIES}/include
                                             INTERFACE_LINK_LIBRARIES "${archives}")
endfunction()
tavlo_web_library(ZLIB::ZLIB z)
# Link order: each archive before the ones it calls.
tavlo_web_library(PkgConfig::ENGINE_MUSIC xmp vorbisfile vorbis ogg samplerate)
# xmp.h includes emscripten.h inside its extern "C" block unless told to mark its
# functions with plain visibility; C++ cannot take that header there.
set_property(TARGET PkgConfig::ENGINE_MUSIC PROPERTY INTERFACE_COMPILE_DEFINITIONS XMP_SYM_VISIBILITY)
# Sources name "stb/stb_image.h": the system's stb folder alone is put on the path, not
# /usr/include with the host's C library.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/stb-include)
file(CREATE_LINK /usr/include/stb ${CMAKE_BINARY_DIR}/stb-include/stb SYMBOLIC)
# Debian's stb package compiles its image reader into a library for Linux; here it
# is compiled once for the runtime to link.
file(WRITE ${CMAKE_BINARY_DIR}/stb-include/stb_implementation.c
  "#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n")
add_library(tavlo_stb_web STATIC ${CMAKE_BINARY_DIR}/stb-include/stb_implementation.c)
target_include_directories(tavlo_stb_web PRIVATE ${CMAKE_BINARY_DIR}/stb-include)
add_library(PkgConfig::STB INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                      "${CMAKE_BINARY_DIR}/stb-include;/usr/include/stb" INTERFACE_LINK_LIBRARIES tavlo_stb_web)

foreach(dir script/values script/bridge script/front script/vm formats platform/zip platform/files
            platform/soundfont engine script/binding shells/player/synth shells/player/core shells/web)
  add_subdirectory(${dir})
endforeach()
