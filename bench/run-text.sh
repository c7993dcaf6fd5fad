#!/usr/bin/env bash
# The text benchmarks.
#  1. The glyph-cache benchmark of the developer keys (Shift+F6): 1000 texts of 10-209 random
#     characters prepared in "common" (DejaVu Sans) at 18, beside the same texts rasterised with
#     FreeType from scratch each time (bench/text_cache: measured, then drawn; for comparison also
#     only the texts the glyph cache draws, and with each glyph loaded once); at 1024 x 768 and
#     1920 x 1080.
#  2. The text-heavy scene (bench/text_scene): 500 lines of 40 characters in DejaVu Sans at 12,
#     half of them new every frame, in Brio (TextComponents, TrueText) and LÖVE 11
#     (love.graphics.print), 1024 x 768 under Xvfb on Mesa, the runs alternating. Prints the
#     median over runs of each engine's frame median.
# Knobs (environment): RUNS=3 FRAMES=300 WARMUP=30 CACHE_RUNS=5 OUT=/tmp/brio-text/<timestamp>
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
RUNS=${RUNS:-3}
FRAMES=${FRAMES:-300}
WARMUP=${WARMUP:-30}
CACHE_RUNS=${CACHE_RUNS:-5}
OUT=${OUT:-/tmp/brio-text/$(date +%Y%m%d-%H%M%S)}
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
XVFB_SCREEN="-screen 0 1280x1024x24"

for tool in love xvfb-run; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (bash tools/install-deps.sh)" >&2; exit 1; }
done
cmake -S . -B build/bench-luajit -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIO_TESTS=OFF -DBRIO_BENCH=ON >/dev/null
cmake --build build/bench-luajit -j4 --target brio text_cache_bench >/dev/null
mkdir -p "$OUT"
echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "## Glyph cache (Shift+F6) beside FreeType from scratch"
for size in "1024 768" "1920 1080"; do
  # shellcheck disable=SC2086
  build/bench-luajit/bench/text_cache/text_cache_bench $size "$CACHE_RUNS" 2>/dev/null | grep -E '^\||^speed|^texts'
done | tee "$OUT/cache.md"

love_game=$OUT/love
mkdir -p "$love_game"
cp bench/text_scene/love/*.lua bench/text_scene/data/texts.lua "$love_game/"
cp "$FONT" "$love_game/bench.ttf"

run_brio() {
  local dir
  dir=$(mktemp -d "$OUT/brio-run.XXXX")
  mkdir -p "$dir/data/fonts" "$dir/user"
  cp bench/text_scene/config.cfg "$dir/"
  cp bench/text_scene/data/*.lua "$dir/data/"
  cp "$FONT" "$dir/data/fonts/bench.ttf"
  echo "textscene_settings = {frames = $FRAMES, warmup = $WARMUP}" > "$dir/data/bench.lua"
  # BRIO_DEBUG_OUTPUT=1: log lines (the result line among them) also go to standard error.
  (cd "$dir" && BRIO_DEBUG_OUTPUT=1 XDG_DATA_HOME="$dir/user" XDG_RUNTIME_DIR="$dir/user" xvfb-run -a -s "$XVFB_SCREEN" \
     "$repo/build/bench-luajit/brio" 2>&1) | tee -a "$OUT/brio.log" | grep '^textscene ' || echo "FAILED brio" >&2
  rm -rf "$dir"
}
run_love() {
  xvfb-run -a -s "$XVFB_SCREEN" love "$love_game" "$FRAMES" "$WARMUP" 2>>"$OUT/stderr.log" \
    | tee -a "$OUT/love.log" | grep '^textscene ' || echo "FAILED love" >&2
}
field() { sed -E "s/.* $1=([^ ]+).*/\1/"; }
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

: > "$OUT/raw.txt"
for r in $(seq "$RUNS"); do
  echo "engine=love run=$r $(run_love)" >> "$OUT/raw.txt"
  echo "engine=brio run=$r $(run_brio)" >> "$OUT/raw.txt"
  echo "  run $r/$RUNS done" >&2
done
echo
echo "## Text-heavy scene: 500 lines of 40 characters, 250 new every frame, 1024 x 768"
pick() { grep "engine=$1 " "$OUT/raw.txt" | field "$2" | median || true; }
lf=$(pick love frame_median_ms) bf=$(pick brio frame_median_ms)
printf '| engine | frame median ms | frame mean ms | frame p95 ms | draw calls |\n|---|---:|---:|---:|---:|\n'
printf '| LÖVE 11 | %s | %s | %s | %s |\n' "$lf" "$(pick love frame_mean_ms)" "$(pick love frame_p95_ms)" "$(pick love drawcalls)"
printf '| Brio | %s | %s | %s | %s |\n' "$bf" "$(pick brio frame_mean_ms)" "$(pick brio frame_p95_ms)" "$(pick brio drawcalls)"
awk -v lf="$lf" -v bf="$bf" 'BEGIN { printf "Brio / LÖVE frame median: %.2f\n", bf / lf }'
