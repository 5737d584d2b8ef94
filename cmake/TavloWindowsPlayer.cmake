# The Windows player's build: only the libraries the player program needs, against
# the libraries built from Debian's source packages (TAVLO_WINDOWS_LIBS, the prefix
# cmake/debian_source_libs.sh installs into). Included by the top-level list when
# the target is Windows.
set(TAVLO_WINDOWS_LIBS "" CACHE PATH "Prefix of SDL2, libxmp, libvorbis, libsamplerate and zlib built for Windows")
if(NOT EXISTS "${TAVLO_WINDOWS_LIBS}/lib/libz.a")
  message(FATAL_ERROR "TAVLO_WINDOWS_LIBS must name the prefix cmake/debian_source_libs.sh built")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${TAVLO_WINDOWS_LIBS})

# pkg-config sees the prefix's libraries and the header-only stb, never the machine's
# Linux libraries.
set(tavlo_windows_pkgconfig ${CMAKE_BINARY_DIR}/pkgconfig)
set(tavlo_windows_headers ${CMAKE_BINARY_DIR}/host-headers)
file(COPY /usr/include/stb DESTINATION ${tavlo_windows_headers})
file(WRITE ${tavlo_windows_pkgconfig}/stb.pc
  "Name: stb\nDescription: header-only image readers and writers\nVersion: 0\nCflags: -I${tavlo_windows_headers}\n")
# Debian's stb package compiles its readers and writers into a library for Linux;
# here they are compiled once for every Windows target to link.
file(WRITE ${tavlo_windows_headers}/stb_implementation.c
  "#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n"
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n")
add_library(tavlo_stb_windows STATIC ${tavlo_windows_headers}/stb_implementation.c)
target_include_directories(tavlo_stb_windows PRIVATE ${tavlo_windows_headers})
link_libraries(tavlo_stb_windows)
set(ENV{PKG_CONFIG_LIBDIR} "${TAVLO_WINDOWS_LIBS}/lib/pkgconfig:${tavlo_windows_pkgconfig}")
set(ENV{PKG_CONFIG_PATH} "")

set(TAVLO_OPTIONAL_DIRS
  platform/zip
  platform/soundfont
  platform/files
  platform/gpu
  platform/devices
  formats
  engine
  script/binding
  shells/player/synth
  shells/player/core
  shells/desktop
)

# MinGW-w64's C library offers the POSIX re-entrant time calls (localtime_r) when asked.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS=200112L)
