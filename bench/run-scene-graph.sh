#!/usr/bin/env bash
# Builds the scene-graph benchmark optimised (LuaJIT) and prints what the scene costs on the
# recording back end: per frame and per entity for each pass of a frame at 1,000 / 10,000 /
# 100,000 bitmap entities moved with SetXY (beside the same sprites drawn immediately), the memory
# and the create + destroy time of one entity, and scenes of animated bitmaps and water grids.
#
# Knobs (environment, read by the benchmark): SCENE_GRAPH_SIZES="1000 10000 100000" the scene
# sizes of the pass table; SCENE_GRAPH_FRAMES frames per pass (default 201 / 41 / 11 by size);
# SCENE_GRAPH_PASSES_ONLY=1 prints the pass table alone. Cache lines missed per entity and pass
# (deterministic, unlike the times on a shared machine), 100,000 entities, two frames:
#   SCENE_GRAPH_SIZES=100000 SCENE_GRAPH_FRAMES=2 SCENE_GRAPH_PASSES_ONLY=1 valgrind \
#     --tool=callgrind --cache-sim=yes --LL=33554432,16,64 '--toggle-collect=*MeasurePasses*_M_invoke*' \
#     build/bench-luajit/bench/scene_graph/scene_graph_bench
# then `callgrind_annotate --inclusive=yes` gives each pass (one lambda of MeasurePasses each, in
# the table's order) its D1 misses; divide by frames × entities.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/bench-luajit
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIO_TESTS=OFF -DBRIO_BENCH=ON -DBRIO_LUA=luajit >/dev/null
cmake --build "$dir" -j 6 --target scene_graph_bench >/dev/null
"$dir/bench/scene_graph/scene_graph_bench"
