#!/usr/bin/env bash
# Builds the storage lookup benchmark optimised (build/release) and prints its figures: zip and
# pack containers against reopening and scanning the archive on every lookup.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench-luajit -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIO_TESTS=OFF -DBRIO_BENCH=ON >/dev/null
cmake --build build/bench-luajit -j4 --target storage_lookup_bench
build/bench-luajit/bench/storage_lookup/storage_lookup_bench
