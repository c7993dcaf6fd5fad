#!/usr/bin/env bash
# Installs what is missing, builds the engine with AddressSanitizer + UndefinedBehaviorSanitizer,
# builds the fuzz targets with clang, and runs the whole test suite (under its own Xvfb); the
# script tests also run over PUC-Rio Lua. The benchmarks are compiled too (not run) so that they
# keep up with the engine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash tools/install-deps.sh
bash tools/check-format.sh
bash tools/check-layers.sh

cmake -S . -B build/asan -G Ninja -DBRIO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DBRIO_BENCH=ON -DBRIO_WERROR=ON
cmake --build build/asan -j "$jobs"
# The script tests (label "script") once more over PUC-Rio Lua 5.1; only their own targets are
# built there.
cmake -S . -B build/asan-puc -G Ninja -DBRIO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DBRIO_LUA=puc -DBRIO_WERROR=ON
cmake --build build/asan-puc -j "$jobs" --target script_tests_all
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DBRIO_FUZZ=ON -DBRIO_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/fuzz -j "$jobs"

# One X server for the tests that need a real display; a free display number is picked by Xvfb.
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
read -r -t 30 display <&3
export DISPLAY=":$display"
# The games' single-instance locks live in the runtime directory: a run of its own keeps them
# apart from any other run of the suite on this machine.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

ctest --test-dir build/asan --output-on-failure -j "$jobs"
ctest --test-dir build/asan-puc --output-on-failure -j "$jobs" -L script
ctest --test-dir build/fuzz --output-on-failure -j "$jobs"

# The Windows executable under Wine, where the cross-compiler and Wine are installed (the install
# script installs both).
if command -v x86_64-w64-mingw32-g++-posix > /dev/null && command -v wine > /dev/null; then
  bash tools/test-windows.sh
fi
