#!/usr/bin/env bash
# Cross-builds brio.exe for 64-bit Windows with mingw-w64: first the dependencies Debian has no
# mingw package of, from Debian's own sources at the versions of the release's main archive,
# then the engine.
#   tools/build-windows.sh [BUILD_DIR]      (default build/windows; prints the path of brio.exe)
# With BRIO_WINDOWS_TESTS=ON it also builds GoogleTest and the Windows test programs;
# BRIO_BUILD_TYPE (RelWithDebInfo) and BRIO_WERROR (ON) set the engine's build.
# The dependencies are fetched and built once into BRIO_WINDOWS_CACHE (~/.cache/brio-windows),
# outside the repository; a new Debian version of one builds it again. tools/install-deps.sh
# installs what this needs (the cross-compiler, dpkg-dev, the autotools and the source entries).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/windows}
cache=${BRIO_WINDOWS_CACHE:-$HOME/.cache/brio-windows}
prefix=$cache/prefix
host=x86_64-w64-mingw32
jobs=${BRIO_JOBS:-6}
mkdir -p "$cache/src" "$prefix/include" "$prefix/lib/pkgconfig"

cross_env=(CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-ar RANLIB=$host-ranlib
  RC=$host-windres WINDRES=$host-windres STRIP=$host-strip)
cmake_cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows-toolchain.cmake"
  -DBRIO_WINDOWS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF)

log() { echo "build-windows: $*" >&2; }

# Sources come from the release itself (the main archive, not its security or update suites), at
# the version its Sources index names now.
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
source_version() {
  local dsc
  dsc=$(apt-get source --print-uris -qq "$1/$release" | awk '$2 ~ /\.dsc$/ { print $2; exit }')
  [ -n "$dsc" ] || { log "no source of $1 in $release (run tools/install-deps.sh)"; exit 1; }
  dsc=${dsc%.dsc}
  echo "${dsc#*_}"
}

# Builds the source package $1 once per version: fetched and unpacked (patches applied) into the
# cache, then built by "build_$1 SOURCE_DIR" into the prefix.
build_dependency() {
  local name=$1 version dir
  version=$(source_version "$name")
  # The stamp names the version and this script's own build steps for it.
  local steps
  steps=$(declare -f "build_$name" | md5sum | cut -c1-8)
  [ -f "$prefix/.built-$name-$version-$steps" ] && return 0
  dir="$cache/src/$name-$version"
  if [ ! -f "$dir/.unpacked" ]; then
    log "fetching the source of $name $version"
    rm -rf "$dir" "$cache/src/fetch"
    mkdir -p "$cache/src/fetch"
    if ! (cd "$cache/src/fetch" && apt-get source -qq "$name/$release" > "$cache/$name.fetch.log" 2>&1); then
      log "the source of $name $version could not be fetched ($cache/$name.fetch.log)"
      return 1
    fi
    mv "$(find "$cache/src/fetch" -mindepth 1 -maxdepth 1 -type d | head -n 1)" "$dir"
    rm -rf "$cache/src/fetch"
    touch "$dir/.unpacked"
  fi
  log "building $name $version"
  # In a process of its own, so that a failing step stops it (errexit holds there).
  ("build_$name" "$dir") > "$cache/$name.log" 2>&1 &
  wait $! || {
    log "building $name failed; the last lines of $cache/$name.log:"
    tail -n 30 "$cache/$name.log" >&2
    exit 1
  }
  touch "$prefix/.built-$name-$version-$steps"
  dependencies_changed=true
}
dependencies_changed=false

write_pc() {  # name version cflags libs [requires]
  cat > "$prefix/lib/pkgconfig/$1.pc" << EOF
prefix=$prefix
Name: $1
Description: $1 for $host
Version: $2
Requires: ${5:-}
Cflags: -I\${prefix}/include $3
Libs: -L\${prefix}/lib $4
EOF
}

build_zlib() {
  cd "$1"
  local objects=()
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    $host-gcc-posix -O2 -c "$c.c" -o "$c.o"
    objects+=("$c.o")
  done
  $host-ar rcs libz.a "${objects[@]}"
  cp zlib.h zconf.h "$prefix/include/"
  cp libz.a "$prefix/lib/"
  write_pc zlib 1.2.13 "" -lz
}

build_libzip() {
  cmake -S "$1" -B "$1/build-windows" "${cmake_cross[@]}" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
    -DENABLE_ZSTD=OFF -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=ON -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include"
  cmake --build "$1/build-windows" -j "$jobs" --target install
  # A static libzip: its users compile without the DLL import markers and link what it uses.
  sed -i -e 's|^Cflags: \(.*\)|Cflags: \1 -DZIP_STATIC|' -e 's|^Libs: \(.*\)|Libs: \1 -lz -lbcrypt|' \
    "$prefix/lib/pkgconfig/libzip.pc"
}

build_luajit() {
  cd "$1"
  make -j "$jobs" HOST_CC="gcc" CROSS=$host- TARGET_SYS=Windows BUILDMODE=static \
    CC="gcc" TARGET_AR="$host-ar rcus" amalg
  mkdir -p "$prefix/include/luajit-2.1"
  cp src/lua.h src/lualib.h src/lauxlib.h src/luaconf.h src/lua.hpp src/luajit.h \
    "$prefix/include/luajit-2.1/"
  cp src/libluajit.a "$prefix/lib/libluajit-5.1.a"
  write_pc luajit 2.1.0 "-I\${prefix}/include/luajit-2.1" -lluajit-5.1
}

build_lua5.1() {
  cd "$1/src"
  local objects=()
  for c in lapi lcode ldebug ldo ldump lfunc lgc llex lmem lobject lopcodes lparser lstate lstring \
    ltable ltm lundump lvm lzio lauxlib lbaselib ldblib liolib lmathlib loslib ltablib lstrlib \
    loadlib linit; do
    $host-gcc-posix -O2 -c "$c.c" -o "$c.o"
    objects+=("$c.o")
  done
  $host-ar rcs liblua5.1.a "${objects[@]}"
  mkdir -p "$prefix/include/lua5.1"
  cp lua.h lualib.h lauxlib.h luaconf.h "$prefix/include/lua5.1/"
  cp ../etc/lua.hpp "$prefix/include/lua5.1/" 2> /dev/null || true
  cp liblua5.1.a "$prefix/lib/"
  write_pc lua5.1 5.1.5 "-I\${prefix}/include/lua5.1" -llua5.1
}

# On the zlib built here: FreeType's own copy would clash with it in the one executable.
build_freetype() {
  rm -rf "$1/build-windows"
  cmake -S "$1" -B "$1/build-windows" "${cmake_cross[@]}" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  cmake --build "$1/build-windows" -j "$jobs" --target install
}

build_openal-soft() {
  cmake -S "$1" -B "$1/build-windows" "${cmake_cross[@]}" -DLIBTYPE=STATIC -DALSOFT_UTILS=OFF \
    -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF -DALSOFT_NO_CONFIG_UTIL=ON -DALSOFT_BACKEND_SDL2=OFF \
    -DALSOFT_REQUIRE_WINMM=ON -DALSOFT_EMBED_HRTF_DATA=OFF
  cmake --build "$1/build-windows" -j "$jobs" --target install
  # Users of the static library declare it so (no DLL import) and link what it uses.
  sed -i -e 's|^Cflags: \(.*\)|Cflags: \1 -DAL_LIBTYPE_STATIC|' \
    -e 's|^Libs: \(.*\)|Libs: \1 -lwinmm -lole32 -lstdc++|' "$prefix/lib/pkgconfig/openal.pc"
}

# GoogleTest, for the Windows test programs (tools/test-windows.sh).
build_googletest() {
  cmake -S "$1" -B "$1/build-windows" "${cmake_cross[@]}" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  cmake --build "$1/build-windows" -j "$jobs" --target install
}

autotools_configure() {  # source dir, configure arguments...
  local dir=$1
  shift
  cd "$dir"
  [ -x configure ] || autoreconf -fi
  ./configure --host=$host --prefix="$prefix" --disable-shared --enable-static \
    PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" "${cross_env[@]}" "$@"
}

build_libogg() {
  autotools_configure "$1"
  make -j "$jobs" install
}
build_libvorbis() {
  autotools_configure "$1" --disable-docs --disable-examples --disable-oggtest
  make -j "$jobs" install
}
# Only the library and its headers: Debian's source lacks parts of the documentation.
build_libtheora() {
  autotools_configure "$1" --disable-examples --disable-oggtest --disable-vorbistest --disable-sdltest \
    --disable-spec --disable-encode --disable-doc
  make -j "$jobs" -C lib install
  make -C include install
  make install-pkgconfigDATA
}

# stb is header-only in Debian's libstb-dev; its implementations are compiled here once.
build_stb_objects() {
  local stamp="$prefix/.built-stb-$(dpkg-query -W -f='${Version}' libstb-dev)"
  [ -f "$stamp" ] && return 0
  log "building stb"
  local dir="$cache/src/stb"
  mkdir -p "$dir"
  cat > "$dir/stb.c" << 'EOF'
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_vorbis.h>
EOF
  $host-gcc-posix -O2 -I/usr/include/stb -c "$dir/stb.c" -o "$dir/stb.o"
  $host-ar rcs "$prefix/lib/libstb.a" "$dir/stb.o"
  mkdir -p "$prefix/include/stb"
  cp /usr/include/stb/*.h "$prefix/include/stb/"
  write_pc stb 0.0 "-I\${prefix}/include/stb" -lstb
  touch "$stamp"
}

# OpenAL's headers are the same on every system: Debian's (libopenal-dev) serve a build that
# finds OpenAL32.dll at run time when OpenAL Soft could not be built.
mkdir -p "$prefix/include/AL"
cp /usr/include/AL/*.h "$prefix/include/AL/"

# OpenGL comes with mingw-w64 (opengl32); a .pc file lets the build find it as on Linux.
write_pc gl 1.1 "" -lopengl32

build_dependency zlib
build_dependency libzip
build_dependency luajit
build_dependency lua5.1
build_dependency freetype
# The archive's mirror may lack a tarball; the engine is then built without what needs it.
build_dependency openal-soft || log "going on without OpenAL Soft"
build_dependency libogg
build_dependency libvorbis
build_dependency libtheora
build_stb_objects
[ "${BRIO_WINDOWS_TESTS:-OFF}" = ON ] && build_dependency googletest

# Tools the build runs (the debug font's renderer) are built for this machine first.
host_build=$build/host-tools
cmake -S "$root" -B "$host_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIO_TESTS=OFF > "$cache/host-tools.log" ||
  { cat "$cache/host-tools.log" >&2; exit 1; }
cmake --build "$host_build" -j "$jobs" --target make-debug-font >> "$cache/host-tools.log" ||
  { cat "$cache/host-tools.log" >&2; exit 1; }

log "building the engine in $build"
mkdir -p "$build"
# pkg-config's answers are cached by the configuration: new dependencies need a new one.
[ "$dependencies_changed" = true ] && rm -f "$build/CMakeCache.txt"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows-toolchain.cmake" \
  -DBRIO_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE="${BRIO_BUILD_TYPE:-RelWithDebInfo}" \
  -DBRIO_HOST_DEBUG_FONT_TOOL="$host_build/tools/debug-font/make-debug-font" \
  -DBRIO_TESTS=OFF -DBRIO_WINDOWS_TESTS="${BRIO_WINDOWS_TESTS:-OFF}" -DBRIO_WERROR="${BRIO_WERROR:-ON}" > "$build/configure.log" ||
  { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs"
echo "$build/brio.exe"
