#!/usr/bin/env bash
# The sprite benchmark: the example game examples/bunnymark on the real `brio` beside the same game
# in LÖVE 11 (bench/bunnymark/love), both under Xvfb on Mesa, N sprites moved in Lua. LÖVE draws
# one call per sprite; Brio runs two variants: immediate (one gfx_render_sprite per sprite) and
# scene (each sprite an Entity with a BitmapComponent, placed with SetXY, drawn by Scene:Update
# and Scene:Render).
#
# Prints, per N, the median over runs of each whole-frame median (update to update for Brio,
# event pump to after present for LÖVE) and the ratios to LÖVE and between Brio's variants; with
# CALLGRIND=1 also the instructions per sprite of the main thread (and of the other threads,
# chiefly llvmpipe's rasteriser) for each, under callgrind with LP_NUM_THREADS=1.
#
# Knobs (environment):
#   RUNS=3  NS="1000 10000 50000 100000"  FRAMES=300  WARMUP=30
#   TABLE=1                  0: skip the timing table
#   CALLGRIND=0              1: instructions per sprite (N=CG_N, default 10000, over CG_FRAMES=60
#                            frames, a multiple of ten; tens of minutes, CG_FRAMES=20 is quicker)
#   PROFILE=0                1: callgrind's function totals of Brio's main thread (top 25)
#   VARIANTS="immediate scene"   Brio's variants to run
#   OUT=/tmp/brio-bunnymark/<timestamp>   raw logs
# Brio's clock counts milliseconds: its medians are over blocks of ten frames (see its init.lua).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

RUNS=${RUNS:-3}
NS=${NS:-"1000 10000 50000 100000"}
FRAMES=${FRAMES:-300}
WARMUP=${WARMUP:-30}
TABLE=${TABLE:-1}
CALLGRIND=${CALLGRIND:-0}
PROFILE=${PROFILE:-0}
CG_N=${CG_N:-10000}
CG_FRAMES=${CG_FRAMES:-60}
VARIANTS=${VARIANTS:-"immediate scene"}
OUT=${OUT:-/tmp/brio-bunnymark/$(date +%Y%m%d-%H%M%S)}
XVFB_SCREEN="-screen 0 1280x720x24"

source bench/bench_common.sh
require_tools love xvfb-run
cmake -S . -B build/bench-luajit -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIO_TESTS=OFF -DBRIO_BENCH=ON >/dev/null
cmake --build build/bench-luajit -j4 --target brio >/dev/null
brio=$repo/build/bench-luajit/brio

mkdir -p "$OUT"
love_game=$OUT/love
mkdir -p "$love_game"
cp bench/bunnymark/love/*.lua examples/bunnymark/data/bunny.png "$love_game/"

# brio_game DIR N FRAMES WARMUP VARIANT: a copy of the example game whose data/bench.lua holds the
# settings of a measured run. Each run gets its own writable and runtime directory (the
# single-instance lock lives in the latter), so runs may overlap.
brio_game() {
  local dir=$1
  mkdir -p "$dir/user"
  cp -r examples/bunnymark/config.cfg examples/bunnymark/data "$dir/"
  echo "bunnymark_settings = {n = $2, frames = $3, warmup = $4, variant = \"$5\"}" > "$dir/data/bench.lua"
}

# run_brio N VARIANT -> its result line; run_love N -> its result line. Each under its own Xvfb.
# With BRIO_DEBUG_OUTPUT=1 Brio's log lines go to standard error as well as to log.txt.
run_brio() {
  local dir
  dir=$(mktemp -d "$OUT/brio-run.XXXX")
  brio_game "$dir" "$1" "$FRAMES" "$WARMUP" "$2"
  (cd "$dir" && BRIO_DEBUG_OUTPUT=1 XDG_DATA_HOME="$dir/user" XDG_RUNTIME_DIR="$dir/user" \
     xvfb-run -a -s "$XVFB_SCREEN" "$brio" 2>&1) \
    | tee -a "$OUT/brio.log" | grep '^bunnymark ' || echo "FAILED brio N=$1 $2" >&2
  rm -rf "$dir"
}
run_love() {
  xvfb-run -a -s "$XVFB_SCREEN" love "$love_game" "$1" draw "$FRAMES" "$WARMUP" 2>>"$OUT/stderr.log" \
    | tee -a "$OUT/love.log" | grep '^bunnymark ' || echo "FAILED love N=$1" >&2
}

print_machine "$brio"

if [ "$TABLE" = 1 ]; then
  : > "$OUT/raw.txt"
  for n in $NS; do
    for r in $(seq "$RUNS"); do  # the engines alternate, so all see the same load
      echo "engine=love run=$r $(run_love "$n")" >> "$OUT/raw.txt"
      for v in $VARIANTS; do echo "engine=$v run=$r $(run_brio "$n" "$v")" >> "$OUT/raw.txt"; done
      echo "  N=$n run $r/$RUNS done" >&2
    done
  done
  # One row per N: the frame medians (update+render medians in brackets), the ratios, and whether
  # every run of every engine ended on the same checksum.
  printf '| N | LÖVE ms | immediate ms | scene ms | immediate / LÖVE | scene / LÖVE | scene / immediate | chk equal |\n'
  printf '|---:|---:|---:|---:|---:|---:|---:|:---:|\n'
  for n in $NS; do
    pick() { grep "engine=$1 " "$OUT/raw.txt" | grep " N=$n " | field "$2" | median || true; }
    chks=$(grep " N=$n " "$OUT/raw.txt" | field chk | sort -u | wc -l)
    awk -v n="$n" -v lf="$(pick love frame_median_ms)" -v lu="$(pick love median_ms)" \
        -v imf="$(pick immediate frame_median_ms)" -v imu="$(pick immediate median_ms)" \
        -v sf="$(pick scene frame_median_ms)" -v su="$(pick scene median_ms)" \
        -v same="$([ "$chks" = 1 ] && echo yes || echo NO)" '
      function cell(f, u) { return f == "" ? "–" : sprintf("%.2f (%.2f)", f, u) }
      function ratio(a, b) { return (a == "" || b == "" || b == 0) ? "–" : sprintf("%.2f", a / b) }
      BEGIN { printf "| %d | %s | %s | %s | %s | %s | %s | %s |\n", n, cell(lf, lu), cell(imf, imu), cell(sf, su),
              ratio(imf, lf), ratio(sf, lf), ratio(sf, imf), same }'
  done | tee "$OUT/table.md"
fi

# Instructions per frame from two runs (1 and 1 + CG_FRAMES timed frames after 10 warm-up frames):
# the difference over CG_FRAMES frames, split into the main thread (Lua, engine, GL front end, llvmpipe's
# vertex and binning work) and the rest (chiefly the one rasteriser thread of LP_NUM_THREADS=1).
if [ "$CALLGRIND" = 1 ] || [ "$PROFILE" = 1 ]; then
  require_tools valgrind
  cg=$OUT/callgrind
  mkdir -p "$cg"
  # Brio's timed frames come in blocks of ten, so it runs 10 and 10 + CG_FRAMES where LÖVE runs 1
  # and 1 + CG_FRAMES.
  for pair in 1:10 $((1 + CG_FRAMES)):$((10 + CG_FRAMES)); do
    lf=${pair%:*} bf=${pair#*:}
    LP_NUM_THREADS=1 xvfb-run -a -s "$XVFB_SCREEN" valgrind --tool=callgrind --separate-threads=yes \
      --callgrind-out-file="$cg/love.f$lf.%p" love "$love_game" "$CG_N" draw "$lf" 10 > "$cg/love.f$lf.log" 2>&1 &
    sleep 3  # xvfb-run -a picks distinct display numbers
    for v in $VARIANTS; do
      run=$cg/$v.f$bf
      brio_game "$run" "$CG_N" "$bf" 10 "$v"
      (cd "$run" && LP_NUM_THREADS=1 XDG_DATA_HOME="$run/user" XDG_RUNTIME_DIR="$run/user" \
         xvfb-run -a -s "$XVFB_SCREEN" valgrind --tool=callgrind --separate-threads=yes \
         --callgrind-out-file="$run.out.%p" "$brio" > "$run.log" 2>&1) &
      sleep 3
    done
  done
  wait
  per_sprite() {  # engine prefix_fewer_frames prefix_more_frames
    local m1 o1 m2 o2
    read -r m1 o1 < <(cg_total "$2")
    read -r m2 o2 < <(cg_total "$3")
    awk -v e="$1" -v m1="$m1" -v o1="$o1" -v m2="$m2" -v o2="$o2" -v n="$CG_N" -v d="$CG_FRAMES" 'BEGIN {
      printf "callgrind %-9s N=%d instructions per sprite: main thread %.0f, other threads %.0f (per frame %.1fM / %.1fM)\n",
        e, n, (m2 - m1) / d / n, (o2 - o1) / d / n, (m2 - m1) / d / 1e6, (o2 - o1) / d / 1e6 }'
  }
  if [ "$CALLGRIND" = 1 ]; then
    per_sprite love "$cg/love.f1" "$cg/love.f$((1 + CG_FRAMES))" | tee -a "$OUT/callgrind.txt"
    for v in $VARIANTS; do
      per_sprite "$v" "$cg/$v.f10.out" "$cg/$v.f$((10 + CG_FRAMES)).out" | tee -a "$OUT/callgrind.txt"
    done
  fi
  if [ "$PROFILE" = 1 ]; then
    for v in $VARIANTS; do
      main=$(ls -S $(grep -l '^thread: 1$' "$cg"/$v.f$((10 + CG_FRAMES)).out.[0-9]*) | head -1)  # not a forked helper
      echo "Brio $v, main thread (start-up plus $((20 + CG_FRAMES)) frames of N=$CG_N): exclusive instructions by function"
      callgrind_annotate --inclusive=no --threshold=100 "$main" 2>/dev/null | sed -n '/PROGRAM TOTALS/,$p' | head -40
    done
  fi
fi
echo "raw logs: $OUT" >&2
