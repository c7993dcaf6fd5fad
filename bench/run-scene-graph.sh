#!/usr/bin/env bash
# Builds the scene-graph benchmark optimised (LuaJIT) and prints what the scene costs on the
# recording back end: per frame and per entity for each pass of a frame at 1,000 / 10,000 /
# 100,000 bitmap entities moved with SetXY (beside the same sprites drawn immediately), the memory
# and the create + destroy time of one entity, and scenes of animated bitmaps and water grids.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/bench-luajit
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIO_TESTS=OFF -DBRIO_BENCH=ON -DBRIO_LUA=luajit >/dev/null
cmake --build "$dir" -j 6 --target scene_graph_bench >/dev/null
"$dir/bench/scene_graph/scene_graph_bench"
