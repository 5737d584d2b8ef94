#!/usr/bin/env bash
# Builds the web runtime, tavlo.js, tavlo.wasm and index.html, with Debian's
# emscripten and copies them into BUILD/runtimes/WebFull/ for every BUILD given,
# where the application's export finds them.
#
#   shells/web/build_runtime.sh [--jobs N] BUILD...
#
# The C libraries come from Debian's source packages (cmake/debian_source_libs.sh),
# built once into the user's cache folder, where every clone of the tree finds them
# (TAVLO_WEB_LIBS_CACHE names another); the runtime is a Release build of the
# player's libraries alone in build/web/runtime. A second run with nothing changed
# compiles nothing and needs no network.
set -euo pipefail
cd "$(dirname "$0")/../.."

jobs=3
if [ "${1:-}" = --jobs ]; then jobs=${2:?}; shift 2; fi
(($#)) || { echo "usage: shells/web/build_runtime.sh [--jobs N] BUILD..." >&2; exit 2; }

# emcc runs on Node.js; where /usr/bin/node is not Debian's own, it needs Debian's modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# and emcc is Debian's Python program: Debian's Python runs it, not whichever python3
# comes first on the path (a version manager's shim costs a second a call).
[ ! -x /usr/bin/python3 ] || export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
[ -f "$toolchain" ] || { echo "emscripten is not installed (package emscripten)" >&2; exit 1; }
libs=${TAVLO_WEB_LIBS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tavlo/web-libs}
runtime=build/web/runtime
cmake/debian_source_libs.sh --toolchain "$toolchain" --out "$libs" --jobs "$jobs" \
  zlib ogg vorbis samplerate xmp

log=build/web/runtime.log
mkdir -p "$(dirname "$log")"
if [ ! -f "$runtime/build.ninja" ]; then
  if ! emcmake cmake -S . -B "$runtime" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTAVLO_WEB_LIBRARIES="$libs/prefix" -DTAVLO_WERROR=OFF >"$log" 2>&1; then
    tail -n 25 "$log" >&2
    echo "Configuring the web runtime failed; the whole output is in $log" >&2
    exit 1
  fi
fi
if ! cmake --build "$runtime" -j "$jobs" --target tavlo >>"$log" 2>&1; then
  grep -E 'error|FAILED' "$log" | head -n 20 >&2 || true
  echo "Building the web runtime failed; the compiler's output is in $log" >&2
  exit 1
fi
for build in "$@"; do
  mkdir -p "$build/runtimes/WebFull"
  for file in tavlo.js tavlo.wasm index.html; do
    source=$runtime/runtimes/WebFull/$file target=$build/runtimes/WebFull/$file
    [ "$source" -nt "$target" ] || continue
    cp "$source" "$target.part"
    mv "$target.part" "$target"
  done
  # What the program was linked from, for the check of the exports' licence list.
  cp "$runtime/tavlo.wasm.trace" "$build/runtimes/tavlo.wasm.trace"
done
echo "Web runtime: tavlo.js, tavlo.wasm and index.html in $(printf '%s/runtimes/WebFull ' "$@")"
