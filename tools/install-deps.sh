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
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
