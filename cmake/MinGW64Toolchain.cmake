# Cross-builds for Windows x86-64 with Debian's MinGW-w64 compilers (the POSIX
# thread model, which C++ threads need). Programs link everything static that is not
# named by its import library (the C and C++ runtimes, winpthread), so nothing of
# MinGW has to travel beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(tavlo_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${tavlo_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${tavlo_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${tavlo_mingw}-windres)
set(CMAKE_AR ${tavlo_mingw}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${tavlo_mingw}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${tavlo_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc")
