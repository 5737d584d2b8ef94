#!/usr/bin/env bash
# Builds C libraries that Debian ships only for Linux (SDL2, libxmp, libogg,
# libvorbis, libsamplerate, zlib) for another target, from Debian 12's own source
# packages, with a cross toolchain given as a CMake toolchain file.
#
#   cmake/debian_source_libs.sh --toolchain FILE --out DIR [--jobs N] [--wrapper CMD] LIBRARY...
#
#   LIBRARY   zlib ogg vorbis samplerate xmp sdl2 (vorbis needs ogg; name both)
#   FILE      the CMake toolchain file of the target (MinGW-w64, emscripten, ...)
#   DIR       a folder of the build: apt's private state, the sources, the library
#             builds and the installed prefix DIR/prefix (include/, lib/, bin/, and
#             share/licences/PACKAGE/copyright with Debian's copyright file)
#   --jobs    parallel compile jobs (default 3)
#   --wrapper a command put before every `cmake` configure and `./configure` run
#             (for example `emconfigure` where the toolchain wants one)
#
# The sources come through apt itself: a source list, state and cache of DIR's own
# (the machine's apt setup is neither read for packages nor changed), with Debian's
# archive keyring, so apt checks the archive's signatures and every file's hash. The
# mirror is the one the machine's own Debian sources use (TAVLO_DEBIAN_MIRROR
# overrides it). A library is built again only when this script, the toolchain
# file, the wrapper or the compile flags change; a second run with nothing changed
# neither fetches nor compiles, and needs no network.
#
# DIR/prefix/versions.txt lists each library's Debian source package and version.
set -euo pipefail

usage() {
  sed -n '6,17p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

toolchain= out= jobs=3 wrapper=
libraries=()
while (($#)); do
  case "$1" in
    --toolchain) toolchain=${2:?}; shift 2 ;;
    --out) out=${2:?}; shift 2 ;;
    --jobs) jobs=${2:?}; shift 2 ;;
    --wrapper) wrapper=${2:?}; shift 2 ;;
    -h | --help) usage ;;
    -*) echo "unknown option $1" >&2; usage ;;
    *) libraries+=("$1"); shift ;;
  esac
done
[ -n "$toolchain" ] && [ -n "$out" ] && ((${#libraries[@]})) || usage
[ -f "$toolchain" ] || { echo "no toolchain file $toolchain" >&2; exit 2; }
toolchain=$(realpath "$toolchain")
mkdir -p "$out"
out=$(realpath "$out")
# The folder is shared by every clone of the tree: two runs at once (a second
# clone's ./dev beside this one) would fetch into and delete the same sources and
# builds. A second run waits for the first, then finds the libraries it built.
exec {lock}>"$out/.lock"
if ! flock -n "$lock"; then
  echo "Waiting for another build of the libraries in $out"
  flock "$lock"
fi
prefix=$out/prefix
log_dir=$out/logs
mkdir -p "$prefix/include" "$prefix/lib" "$prefix/bin" "$log_dir" "$out/stamps"

# The Debian source package each library comes from.
source_package() {
  case "$1" in
    zlib) echo zlib ;;
    ogg) echo libogg ;;
    vorbis) echo libvorbis ;;
    samplerate) echo libsamplerate ;;
    xmp) echo libxmp ;;
    sdl2) echo libsdl2 ;;
    *) echo "unknown library '$1' (zlib ogg vorbis samplerate xmp sdl2)" >&2; exit 2 ;;
  esac
}
for library in "${libraries[@]}"; do source_package "$library" >/dev/null; done

# What a build depends on besides its sources; a change rebuilds it.
build_key() {
  {
    cat "$0" "$toolchain"
    echo "library=$1 wrapper=$wrapper CFLAGS=${CFLAGS:-} LDFLAGS=${LDFLAGS:-}"
  } | sha256sum | cut -d' ' -f1
}

pending=()
for library in "${libraries[@]}"; do
  stamp=$out/stamps/$library
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(build_key "$library")" ] || pending+=("$library")
done
if ((${#pending[@]} == 0)); then
  echo "Debian source libraries up to date in $prefix"
  exit 0
fi

# Runs a step with its output in a log; the log's end is shown when it fails.
logged() {
  local name=$1; shift
  local log=$log_dir/$name.log
  if ! "$@" >"$log" 2>&1; then
    tail -n 25 "$log" >&2
    echo "$name failed; the whole output is in $log" >&2
    exit 1
  fi
}

# The first Debian mirror among the machine's own apt sources (one-line and deb822).
debian_mirror() {
  if [ -n "${TAVLO_DEBIAN_MIRROR:-}" ]; then echo "$TAVLO_DEBIAN_MIRROR"; return; fi
  local found=
  shopt -s nullglob
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    found=$(awk '$1 == "deb" || $1 == "deb-src" {
        i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        if ($(i + 1) ~ /^bookworm$/ && $(i + 1) !~ /security/) { print $i; exit } }' "$file")
    [ -n "$found" ] && break
  done
  if [ -z "$found" ]; then
    for file in /etc/apt/sources.list.d/*.sources; do
      found=$(awk 'BEGIN { RS = ""; FS = "\n" } {
          uri = ""; suites = ""; enabled = "yes"
          for (i = 1; i <= NF; i++) {
            if ($i ~ /^URIs:/) { uri = $i; sub(/^URIs:[ \t]*/, "", uri); sub(/[ \t].*/, "", uri) }
            if ($i ~ /^Suites:/) suites = " " $i " "
            if ($i ~ /^Enabled:[ \t]*no/) enabled = "no"
          }
          if (enabled == "yes" && uri != "" && suites ~ / bookworm /) { print uri; exit } }' "$file")
      [ -n "$found" ] && break
    done
  fi
  shopt -u nullglob
  echo "${found:-http://deb.debian.org/debian}"
}

apt_dir=$out/apt
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State=$apt_dir/state" -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Get::Only-Source=true"
)
# As root, apt would hand downloads to its sandbox user, who cannot write into a build folder.
[ "$(id -u)" -ne 0 ] || apt_options+=(-o "APT::Sandbox::User=root")

fetch_sources() {
  local missing=()
  local library package
  for library in "${pending[@]}"; do
    package=$(source_package "$library")
    [ -f "$out/src/$package.dir" ] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  [ -f "$keyring" ] || { echo "Debian's archive keyring $keyring is missing (package debian-archive-keyring)" >&2; exit 1; }
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$out/src"
  echo "deb-src [signed-by=$keyring] $(debian_mirror) bookworm main" >"$apt_dir/sources.list"
  echo "Fetching Debian source packages: ${missing[*]} (log in $log_dir)"
  logged apt-update apt-get "${apt_options[@]}" update
  for package in "${missing[@]}"; do
    rm -rf "$out/src/$package-fetch"
    mkdir -p "$out/src/$package-fetch"
    (cd "$out/src/$package-fetch" && logged "apt-source-$package" apt-get "${apt_options[@]}" source "$package")
    local unpacked
    unpacked=$(find "$out/src/$package-fetch" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    [ -n "$unpacked" ] || { echo "apt-get source $package unpacked nothing" >&2; exit 1; }
    # The version apt fetched, from the .dsc file it checked.
    local version
    version=$(sed -n 's/^Version: //p' "$out/src/$package-fetch"/*.dsc | head -n 1)
    echo "$unpacked" >"$out/src/$package.dir"
    echo "$version" >"$out/src/$package.version"
  done
}

# The toolchain's compiler and archiver, for the libraries that build with a configure script.
probe_toolchain() {
  local probe=$out/probe
  mkdir -p "$probe"
  cat >"$probe/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.13)
project(probe C)
file(WRITE ${CMAKE_BINARY_DIR}/tools.env
  "CC='${CMAKE_C_COMPILER}'\nAR='${CMAKE_AR}'\nRANLIB='${CMAKE_RANLIB}'\nTARGET_CFLAGS='${CMAKE_C_FLAGS}'\n")
EOF
  rm -rf "$probe/build"
  logged probe $wrapper cmake -S "$probe" -B "$probe/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  # shellcheck disable=SC1091
  . "$probe/build/tools.env"
  host=$("$CC" -dumpmachine)
}

cmake_library() {
  local library=$1 source=$2; shift 2
  local build=$out/build/$library
  rm -rf "$build"
  logged "$library-configure" $wrapper cmake -S "$source" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@"
}

build_library() {
  local library=$1
  local package source
  package=$(source_package "$library")
  source=$(cat "$out/src/$package.dir")
  local build=$out/build/$library
  echo "Building $library from $(basename "$source")"
  # Only the prefix's own pkg-config files are seen, never the machine's.
  export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
  case "$library" in
    zlib)
      # Only the static library: its build target, installed by hand. Outside MinGW zlib's
      # CMakeLists names win32/zlib1.rc, which Debian's source leaves out; an empty one
      # is never compiled (only the shared library lists it).
      [ -f "$source/win32/zlib1.rc" ] || { mkdir -p "$source/win32" && : >"$source/win32/zlib1.rc"; }
      # Where there are no shared libraries (emscripten) the shared target is a second
      # libz.a, which ninja refuses: only the static one keeps the name.
      sed -i 's/set_target_properties(zlib zlibstatic PROPERTIES OUTPUT_NAME z)/set_target_properties(zlibstatic PROPERTIES OUTPUT_NAME z)/' \
        "$source/CMakeLists.txt"
      cmake_library zlib "$source"
      logged zlib-build cmake --build "$build" -j "$jobs" --target zlibstatic
      cp "$source/zlib.h" "$build/zconf.h" "$prefix/include/"
      cp "$(find "$build" -maxdepth 1 -name 'lib*.a' | head -n 1)" "$prefix/lib/libz.a"
      ;;
    ogg)
      # CMake's type-size check cannot read emscripten's objects; the fixed-width types'
      # sizes are the same everywhere, so they are given.
      local sizes=()
      case "$toolchain" in
        *Emscripten*)
          for type in INT16:2 UINT16:2 INT32:4 UINT32:4 INT64:8; do
            sizes+=("-DHAVE_${type%%:*}_SIZE=TRUE" "-D${type%%:*}_SIZE=${type##*:}")
          done ;;
      esac
      cmake_library ogg "$source" -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${sizes[@]}"
      logged ogg-build cmake --build "$build" -j "$jobs" --target install
      ;;
    vorbis)
      [ -f "$prefix/lib/libogg.a" ] || { echo "vorbis needs ogg: name ogg before it" >&2; exit 2; }
      cmake_library vorbis "$source" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
        -DOGG_INCLUDE_DIR="$prefix/include" -DOGG_LIBRARY="$prefix/lib/libogg.a"
      logged vorbis-build cmake --build "$build" -j "$jobs" --target install
      ;;
    samplerate)
      cmake_library samplerate "$source" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
        -DLIBSAMPLERATE_EXAMPLES=OFF -DLIBSAMPLERATE_INSTALL=ON
      logged samplerate-build cmake --build "$build" -j "$jobs" --target install
      ;;
    xmp)
      # libxmp builds with its configure script, in a copy of its sources.
      [ -n "${host:-}" ] || probe_toolchain
      rm -rf "$build"
      mkdir -p "$(dirname "$build")"
      cp -a "$source" "$build"
      (cd "$build" && logged xmp-configure env CC="$CC" AR="$AR" RANLIB="$RANLIB" \
        CFLAGS="-O2 $TARGET_CFLAGS ${CFLAGS:-}" LDFLAGS="${LDFLAGS:-}" \
        $wrapper ./configure --host="$host" --prefix="$prefix" --enable-static --disable-shared)
      (cd "$build" && logged xmp-build make -j "$jobs" && logged xmp-install make install)
      ;;
    sdl2)
      cmake_library sdl2 "$source" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
      logged sdl2-build cmake --build "$build" -j "$jobs" --target install
      ;;
  esac
  mkdir -p "$prefix/share/licences/$package"
  cp "$source/debian/copyright" "$prefix/share/licences/$package/copyright"
  build_key "$library" >"$out/stamps/$library"
}

fetch_sources
for library in "${pending[@]}"; do
  build_library "$library"
done
# Each library's Debian source package and version, for licences and reports.
: >"$prefix/versions.txt"
for stamp in "$out"/stamps/*; do
  package=$(source_package "$(basename "$stamp")")
  echo "$package $(cat "$out/src/$package.version")" >>"$prefix/versions.txt"
done
echo "Debian source libraries built into $prefix"
