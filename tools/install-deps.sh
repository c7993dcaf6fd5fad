#!/usr/bin/env bash
# Installs every Debian package the engine's build, tests, benchmarks and examples need.
# Idempotent: packages already present are left alone. Run as root (or with sudo available).
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev llvm
  # engine libraries
  libsdl2-dev libx11-dev libgl-dev libgl1-mesa-dri mesa-utils libopenal-dev libfreetype-dev
  libluajit-5.1-dev liblua5.1-0-dev libzip-dev zlib1g-dev libstb-dev
  libtheora-dev libvorbis-dev libogg-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xauth x11-utils xdotool
  zip unzip imagemagick ffmpeg vorbis-tools sox valgrind hyperfine
  # luac5.1 compiles the scripts of the precompiled-chunk tests
  lua5.1
  # fonts: the debug font is rendered from DejaVu Sans Mono at build time; the text tests use all
  fonts-dejavu-core fonts-liberation2 fonts-cantarell fonts-wqy-microhei
  # the shared test inputs (tools/make-test-assets.sh runs ../shared/assets-src/make-assets.sh)
  pngquant libjpeg-turbo-progs sndfile-programs p7zip-full fonttools python3-fonttools python3
  # the reference engine of the sprite benchmark (bench/run-bunnymark.sh)
  love
  # platform dialogs offered to scripts
  zenity
  # the Windows executable: cross-compiler, Windows headers and libraries, the tools that build its
  # dependencies from Debian's sources (tools/build-windows.sh), and Wine to run and test it
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev mingw-w64-tools
  dpkg-dev autoconf automake libtool make wine wine64 wine32:i386
  # a later release's source tarball when the mirror lacks the release's own: the list of
  # releases, the fetch, and the checks of the release's signed indexes
  distro-info-data curl xz-utils gpgv debian-archive-keyring
)

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

# Wine's 32-bit half (wine32) comes from the i386 architecture.
updated=false
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
  updated=true
fi
# Source entries beside the machine's own binary entries of Debian's archive, so that
# tools/build-windows.sh can fetch the sources of the very versions the Linux build uses.
source_list=/etc/apt/sources.list.d/brio-deb-src.sources
if [ ! -f "$source_list" ]; then
  for f in /etc/apt/sources.list.d/*.sources; do
    [ "$f" = "$source_list" ] && continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" } /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
  done | "${sudo_cmd[@]}" tee "$source_list" > /dev/null
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/brio-deb-src.list > /dev/null
  fi
  updated=true
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  [ "$updated" = true ] && "${sudo_cmd[@]}" apt-get update -qq
  exit 0
fi

"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
