#!/usr/bin/env bash
# Builds the script-call benchmark optimised for LuaJIT and for PUC-Rio Lua 5.1 and prints the
# calls per second of each case side by side.
set -euo pipefail
cd "$(dirname "$0")/.."

run() {
  local runtime=$1 dir=build/bench-$1
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIO_TESTS=OFF -DBRIO_BENCH=ON \
    -DBRIO_LUA="$runtime" >/dev/null
  cmake --build "$dir" -j 4 --target script_calls_bench >/dev/null
  "$dir/bench/script_calls/script_calls_bench"
}

luajit=$(run luajit)
puc=$(run puc)
printf '%-40s %16s %16s\n' "calls per second" "LuaJIT" "PUC-Rio Lua 5.1"
paste <(printf '%s\n' "$luajit") <(printf '%s\n' "$puc" | cut -f2) |
  awk -F'\t' '{ printf "%-40s %16.0f %16.0f\n", $1, $2, $3 }'
