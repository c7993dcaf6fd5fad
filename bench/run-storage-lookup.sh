#!/usr/bin/env bash
# Builds the storage lookup benchmark optimised (build/release) and prints its figures: zip and
# pack containers against reopening and scanning the archive on every lookup.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIO_TESTS=OFF >/dev/null
cmake --build build/release -j4 --target storage_lookup_bench
build/release/bench/storage_lookup/storage_lookup_bench
