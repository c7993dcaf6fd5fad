#!/usr/bin/env bash
# Builds the scene-graph benchmark optimised (LuaJIT) and prints its frame-time medians: N moving
# entities through Scene:Update and Scene:Render, the same quads drawn immediately, and moving
# animated bitmaps and water grids.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/bench-luajit
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIO_TESTS=OFF -DBRIO_BENCH=ON -DBRIO_LUA=luajit >/dev/null
cmake --build "$dir" -j 4 --target scene_graph_bench >/dev/null
"$dir/bench/scene_graph/scene_graph_bench"
