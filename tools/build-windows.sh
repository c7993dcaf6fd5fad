#!/usr/bin/env bash
# Cross-builds brio.exe for 64-bit Windows with mingw-w64: first the dependencies Debian has no
# mingw package of, from Debian's own sources at the versions of the release's main archive,
# then the engine.
#   tools/build-windows.sh [BUILD_DIR]      (default build/windows; prints the path of brio.exe)
# With BRIO_WINDOWS_TESTS=ON it also builds GoogleTest and the Windows test programs;
# BRIO_BUILD_TYPE (RelWithDebInfo) and BRIO_WERROR (ON) set the engine's build.
# The dependencies are fetched and built once into BRIO_WINDOWS_CACHE (~/.cache/brio-windows),
# outside the repository; a new Debian version of one builds it again. Where the mirror no longer
# serves the release's source of OpenAL Soft, its upstream tarball comes from the newest later
# Debian release that has one, checked against that release's signed indexes. tools/install-deps.sh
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
source_dsc() {  # name field: the .dsc's URL (1) or file name (2)
  local dsc
  dsc=$(apt-get source --print-uris -qq "$1/$release" | awk -v field="$2" '$2 ~ /\.dsc$/ { print $field; exit }')
  [ -n "$dsc" ] || { log "no source of $1 in $release (run tools/install-deps.sh)"; exit 1; }
  echo "$dsc"
}
source_version() {
  local dsc
  dsc=$(source_dsc "$1" 2)
  dsc=${dsc%.dsc}
  echo "${dsc#*_}"
}

# The Debian releases after this machine's, newest first (those already released).
later_releases() {
  awk -F, -v current="$release" -v today="$(date +%F)" '
    NR > 1 && $5 != "" && $5 <= today { if (later) print $3; if ($3 == current) later = 1 }' \
    /usr/share/distro-info/debian.csv | tac
}

# Finds the upstream tarball of source package $1 in the newest later release whose Sources index
# names it and whose mirror serves it; prints "VERSION URL SHA256". The index is trusted as apt
# trusts it: the release's InRelease file must carry a good signature of Debian's archive keys,
# and the index must have the SHA-256 that file gives.
newer_release_orig() {
  local name=$1 archive index=$cache/src/index candidate
  archive=$(source_dsc "$name" 1)
  archive=${archive#\'}
  archive=${archive%%/pool/*}
  for candidate in $(later_releases); do
    rm -rf "$index"
    mkdir -p "$index"
    curl -fsS --retry 2 -o "$index/InRelease" "$archive/dists/$candidate/InRelease" || continue
    if ! gpgv --keyring /usr/share/keyrings/debian-archive-keyring.gpg --output "$index/Release" \
      "$index/InRelease" 2> "$index/gpgv.log"; then
      log "the signature of $candidate's release file does not hold; $candidate skipped"
      continue
    fi
    local index_sha
    index_sha=$(awk '/^SHA256:/ { sums = 1; next } /^[^ ]/ { sums = 0 }
      sums && $3 == "main/source/Sources.xz" { print $1 }' "$index/Release")
    curl -fsS --retry 2 -o "$index/Sources.xz" "$archive/dists/$candidate/main/source/Sources.xz" ||
      continue
    if [ -z "$index_sha" ] || ! echo "$index_sha  $index/Sources.xz" | sha256sum -c --quiet - > /dev/null 2>&1; then
      log "$candidate's Sources index does not match its release file; $candidate skipped"
      continue
    fi
    # The first paragraph of the package: its pool folder and its .orig.tar.* with its SHA-256.
    local file='' sha=''
    read -r file sha < <(xz -dc "$index/Sources.xz" | awk -v name="$name" 'BEGIN { RS = ""; FS = "\n" }
      { package = ""; folder = ""; sums = 0; orig = ""; sha = ""
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^Package: /) package = substr($i, 10)
          else if ($i ~ /^Directory: /) folder = substr($i, 12)
          else if ($i ~ /^Checksums-Sha256:/) sums = 1
          else if ($i !~ /^ /) sums = 0
          else if (sums && $i ~ /\.orig\.tar\.[a-z0-9]+$/) { split($i, f, " "); sha = f[1]; orig = f[3] }
        }
        if (package == name && orig != "") { print folder "/" orig, sha; exit } }') || true
    rm -rf "$index"
    [ -n "$file" ] || continue
    curl -fsSI -o /dev/null "$archive/$file" 2> /dev/null || continue
    local version=${file##*/}
    version=${version#*_}
    echo "${version%.orig.tar.*} $archive/$file $sha"
    return 0
  done
  return 1
}

# Downloads the tarball $1 into the cache and unpacks it as $2 once its SHA-256 is $3.
fetch_orig() {  # url dir sha256
  local fetch=$cache/src/fetch tarball
  rm -rf "$fetch" "$2"
  mkdir -p "$fetch"
  tarball=$fetch/$(basename "$1")
  curl -fsS --retry 2 -o "$tarball" "$1" || { log "$1 could not be fetched"; return 1; }
  if ! echo "$3  $tarball" | sha256sum -c --quiet - > /dev/null 2>&1; then
    log "$1 does not have the SHA-256 its release names ($3): refused"
    rm -rf "$fetch"
    return 1
  fi
  tar -xf "$tarball" -C "$fetch" && rm "$tarball" || { log "$1 could not be unpacked"; return 1; }
  mv "$(find "$fetch" -mindepth 1 -maxdepth 1 -type d | head -n 1)" "$2"
  rm -rf "$fetch"
  touch "$2/.unpacked"
}

# Fetches the release's source package $1 (version $2), patches applied, into $3.
fetch_source() {  # name version dir
  log "fetching the source of $1 $2"
  rm -rf "$3" "$cache/src/fetch"
  mkdir -p "$cache/src/fetch"
  if ! (cd "$cache/src/fetch" && apt-get source -qq "$1/$release" > "$cache/$1.fetch.log" 2>&1); then
    log "the source of $1 $2 could not be fetched ($cache/$1.fetch.log)"
    rm -rf "$cache/src/fetch"
    return 1
  fi
  mv "$(find "$cache/src/fetch" -mindepth 1 -maxdepth 1 -type d | head -n 1)" "$3"
  rm -rf "$cache/src/fetch"
  touch "$3/.unpacked"
}

# Builds the source package $1 once per version: fetched and unpacked (patches applied) into the
# cache, then built by "build_$1 SOURCE_DIR" into the prefix. With --or-newer-release, a source
# the mirror does not serve is replaced by the upstream tarball of a later release.
build_dependency() {
  local name=$1 version dir
  version=$(source_version "$name")
  # The stamp names the version and this script's own build steps for it.
  local steps
  steps=$(declare -f "build_$name" | md5sum | cut -c1-8)
  [ -f "$prefix/.built-$name-$version-$steps" ] && return 0
  dir="$cache/src/$name-$version"
  # A source the mirror did not serve was replaced once by a later release's checked tarball; the
  # choice is kept beside the cache, so later runs neither ask the mirror nor read the indexes again.
  local replacement="$cache/src/$name-$version.replaced-by" url sha
  if [ ! -f "$dir/.unpacked" ] && [ -f "$replacement" ]; then
    read -r version url sha < "$replacement"
    [ -f "$prefix/.built-$name-$version-$steps" ] && return 0
    dir="$cache/src/$name-$version"
    [ -f "$dir/.unpacked" ] || fetch_orig "$url" "$dir" "$sha" || return 1
  elif [ ! -f "$dir/.unpacked" ] && ! fetch_source "$name" "$version" "$dir"; then
    [ "${2:-}" = --or-newer-release ] || return 1
    read -r version url sha < <(newer_release_orig "$name") ||
      { log "no later Debian release serves the source of $name"; return 1; }
    echo "$version $url $sha" > "$replacement"
    [ -f "$prefix/.built-$name-$version-$steps" ] && return 0
    dir="$cache/src/$name-$version"
    log "taking $name $version from a later release instead: $url"
    [ -f "$dir/.unpacked" ] || fetch_orig "$url" "$dir" "$sha" || return 1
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

# A static library with Windows' own output paths (WASAPI, DirectSound, WinMM) and the wave writer
# the tests record with.
build_openal-soft() {
  # Its formatting library goes into the archive through CMake 3.26's BUILD_LOCAL_INTERFACE, which
  # bookworm's CMake lacks: the objects are added to the library directly instead.
  if grep -q 'BUILD_LOCAL_INTERFACE:alsoft::fmt' "$1/CMakeLists.txt"; then
    sed -i -e 's|\$<BUILD_LOCAL_INTERFACE:alsoft::fmt>)|)|' -e '/add_library(${IMPL_TARGET} STATIC/a\
    target_sources(${IMPL_TARGET} PRIVATE $<TARGET_OBJECTS:alsoft.fmt>)\
    target_include_directories(${IMPL_TARGET} PRIVATE $<TARGET_PROPERTY:alsoft.fmt,INTERFACE_INCLUDE_DIRECTORIES>)' \
      "$1/CMakeLists.txt"
  fi
  rm -rf "$1/build-windows"
  cmake -S "$1" -B "$1/build-windows" "${cmake_cross[@]}" -DLIBTYPE=STATIC -DALSOFT_UTILS=OFF \
    -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF -DALSOFT_NO_CONFIG_UTIL=ON -DALSOFT_INSTALL_EXAMPLES=OFF \
    -DALSOFT_INSTALL_UTILS=OFF -DALSOFT_INSTALL_CONFIG=OFF -DALSOFT_INSTALL_HRTF_DATA=OFF \
    -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF -DALSOFT_UPDATE_BUILD_VERSION=OFF -DALSOFT_BACKEND_SDL2=OFF \
    -DALSOFT_REQUIRE_WASAPI=ON -DALSOFT_REQUIRE_DSOUND=ON -DALSOFT_REQUIRE_WINMM=ON \
    -DALSOFT_BACKEND_WAVE=ON
  cmake --build "$1/build-windows" -j "$jobs" --target install
  # Users of the static library declare it so (no DLL import) and link what it uses.
  local pc=$prefix/lib/pkgconfig/openal.pc
  grep -q AL_LIBTYPE_STATIC "$pc" || sed -i 's|^Cflags: \(.*\)|Cflags: \1 -DAL_LIBTYPE_STATIC|' "$pc"
  sed -i 's|^Libs: \(.*\)|Libs: \1 -lwinmm -lole32|' "$pc"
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
# Only the library and its headers are built and installed: Debian's source lacks parts of the
# documentation (its format document is never built either: only lib/ and include/ are made).
build_libtheora() {
  autotools_configure "$1" --disable-examples --disable-oggtest --disable-vorbistest --disable-sdltest \
    --disable-encode --disable-doc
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

# OpenGL comes with mingw-w64 (opengl32); a .pc file lets the build find it as on Linux.
write_pc gl 1.1 "" -lopengl32

build_dependency zlib
build_dependency libzip
build_dependency luajit
build_dependency lua5.1
build_dependency freetype
# The archive's mirror may lack the release's tarball; a later release's serves then. Without
# any, the engine finds OpenAL32.dll at run time, declared by Debian's headers (libopenal-dev).
if ! build_dependency openal-soft --or-newer-release && [ ! -f "$prefix/lib/pkgconfig/openal.pc" ]; then
  log "going on without OpenAL Soft: brio.exe will look for OpenAL32.dll when it starts"
  mkdir -p "$prefix/include/AL"
  cp /usr/include/AL/*.h "$prefix/include/AL/"
fi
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
