#!/usr/bin/env bash
# Builds the Windows runtime, TavloPlayer.exe and SDL2.dll, with Debian's MinGW-w64
# compilers and copies them into BUILD/runtimes/Windows/ for every BUILD given,
# where the application's export finds them.
#
#   shells/desktop/build_windows_runtime.sh [--jobs N] BUILD...
#
# The libraries come from Debian's source packages (cmake/debian_source_libs.sh),
# built once into the user's cache folder, where every clone of the tree finds them
# (TAVLO_WINDOWS_LIBS_CACHE names another); the player is a Release build of its own
# libraries alone in build/windows/player, through the compiler cache. A second run
# with nothing changed compiles nothing and needs no network.
set -euo pipefail
cd "$(dirname "$0")/../.."

jobs=3
if [ "${1:-}" = --jobs ]; then jobs=${2:?}; shift 2; fi
(($#)) || { echo "usage: shells/desktop/build_windows_runtime.sh [--jobs N] BUILD..." >&2; exit 2; }

toolchain=cmake/MinGW64Toolchain.cmake
libs=${TAVLO_WINDOWS_LIBS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tavlo/windows-libs}
player=build/windows/player
cmake/debian_source_libs.sh --toolchain "$toolchain" --out "$libs" --jobs "$jobs" zlib ogg vorbis samplerate xmp sdl2

log=build/windows/player.log
mkdir -p "$(dirname "$log")"
if [ ! -f "$player/build.ninja" ]; then
  if ! cmake -S . -B "$player" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DTAVLO_WINDOWS_LIBS="$libs/prefix" -DTAVLO_WERROR=OFF >"$log" 2>&1; then
    tail -n 25 "$log" >&2
    echo "Configuring the Windows player failed; the whole output is in $log" >&2
    exit 1
  fi
fi
if ! cmake --build "$player" -j "$jobs" --target TavloPlayer >>"$log" 2>&1; then
  grep -E 'error|FAILED' "$log" | head -n 20 >&2 || true
  echo "Building the Windows player failed; the compiler's output is in $log" >&2
  exit 1
fi
# Copied without their symbol tables, which only a debugger reads (a third of the program).
for build in "$@"; do
  mkdir -p "$build/runtimes/Windows"
  for file in "$player/bin/TavloPlayer.exe" "$libs/prefix/bin/SDL2.dll"; do
    target=$build/runtimes/Windows/$(basename "$file")
    [ "$file" -nt "$target" ] || continue
    x86_64-w64-mingw32-strip -o "$target.part" "$file"
    mv "$target.part" "$target"
  done
  # What the program was linked from, for the check of the exports' licence list.
  cp "$player/bin/TavloPlayer.map" "$build/runtimes/TavloPlayer.exe.map"
done
echo "Windows runtime: TavloPlayer.exe and SDL2.dll in $(printf '%s/runtimes/Windows ' "$@")"
