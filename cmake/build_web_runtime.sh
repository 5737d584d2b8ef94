#!/usr/bin/env bash
# Makes the web runtime (tavlo.js, tavlo.wasm, index.html) with Debian's emscripten
# in a build folder of its own, into the folder the application finds it in:
#
#   cmake/build_web_runtime.sh SOURCE_DIR BUILD_DIR RUNTIME_DIR JOBS
#
# BUILD_DIR/libs holds the C libraries built from Debian's source packages (built
# once, then kept), BUILD_DIR/build the runtime's own build (Release). A second run
# with nothing changed compiles nothing.
set -euo pipefail
source_dir=$1 build_dir=$2 runtime_dir=$3 jobs=$4
# emcc runs on Node.js; where /usr/bin/node is not Debian's own, it needs Debian's modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
"$source_dir/cmake/debian_source_libs.sh" --toolchain "$toolchain" --out "$build_dir/libs" --jobs "$jobs" \
  zlib ogg vorbis samplerate xmp
if [ ! -f "$build_dir/build/build.ninja" ]; then
  emcmake cmake -S "$source_dir" -B "$build_dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTAVLO_WEB_LIBRARIES="$build_dir/libs/prefix" -DTAVLO_WEB_RUNTIME_DIR="$runtime_dir" >"$build_dir/configure.log" 2>&1 ||
    { tail -n 20 "$build_dir/configure.log" >&2; exit 1; }
fi
cmake --build "$build_dir/build" -j "$jobs"
