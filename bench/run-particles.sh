#!/usr/bin/env bash
# The particle benchmark: the same effect (bench/particles/make_effect.sh: an 8 x 8 sprite, 2 s
# lifetime, a flow keeping N particles alive, gravity 100, added blending, window 1024 x 768) in
# Brio's particle effects (bench/particles, drawn with gfx_particle_render) and in LÖVE 11's
# ParticleSystem (bench/particles/love), both under Xvfb on Mesa llvmpipe, runs alternating, at N
# live particles spread over E emitters, with a fixed step of 1/60 s after the warm-up frames that
# fill the effect.
#
# Prints, per N and E, the median over runs of each engine's whole-frame median and its
# update+draw median; the allocations of Brio's effects over 300 frames at the steady count
# (particle_memory_bench, a back end that draws nothing); with CALLGRIND=1 also the instructions
# per live particle per frame of the main thread (and of the other threads) for both, under
# callgrind with LP_NUM_THREADS=1.
#
# Knobs (environment):
#   RUNS=3  NS="10000 100000"  ES="1 10 100"  FRAMES=300  WARMUP=150
#   TABLE=1                  0: skip the timing table
#   CALLGRIND=0              1: instructions per particle at N=CG_N (default 100000) in CG_E
#                            (default 1) emitters, over CG_FRAMES=20 frames (a multiple of ten)
#   OUT=/tmp/brio-particles/<timestamp>   raw logs
# Brio's clock counts milliseconds: its medians are over blocks of ten frames (see its init.lua).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

RUNS=${RUNS:-3}
NS=${NS:-"10000 100000"}
ES=${ES:-"1 10 100"}
FRAMES=${FRAMES:-300}
WARMUP=${WARMUP:-150}
TABLE=${TABLE:-1}
CALLGRIND=${CALLGRIND:-0}
CG_N=${CG_N:-100000}
CG_E=${CG_E:-1}
CG_FRAMES=${CG_FRAMES:-20}
OUT=${OUT:-/tmp/brio-particles/$(date +%Y%m%d-%H%M%S)}
XVFB_SCREEN="-screen 0 1280x720x24"

source bench/bench_common.sh
require_tools love xvfb-run
cmake -S . -B build/bench-luajit -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIO_TESTS=OFF -DBRIO_BENCH=ON >/dev/null
cmake --build build/bench-luajit -j4 --target brio particle_memory_bench >/dev/null
brio=$repo/build/bench-luajit/brio

mkdir -p "$OUT"
sprite=$OUT/dot.png
bench/particles/make_sprite.sh "$sprite"
love_game=$OUT/love
mkdir -p "$love_game"
cp bench/particles/love/*.lua "$sprite" "$love_game/"

# brio_game DIR N E FRAMES WARMUP: a copy of the game with its effect file and settings, and its
# own writable and runtime directory (the single-instance lock lives in the latter).
brio_game() {
  local dir=$1
  mkdir -p "$dir/data" "$dir/user"
  cp bench/particles/config.cfg "$dir/"
  cp bench/particles/data/init.lua "$sprite" "$dir/data/"
  bench/particles/make_effect.sh "$2" "$3" "$dir/data/bench.fx"
  echo "particles_settings = {n = $2, emitters = $3, frames = $4, warmup = $5}" > "$dir/data/bench.lua"
}

# Brio writes its log lines to standard error too with BRIO_DEBUG_OUTPUT=1.
run_brio() {  # N E -> its result line
  local dir
  dir=$(mktemp -d "$OUT/brio-run.XXXX")
  brio_game "$dir" "$1" "$2" "$FRAMES" "$WARMUP"
  (cd "$dir" && BRIO_DEBUG_OUTPUT=1 XDG_DATA_HOME="$dir/user" XDG_RUNTIME_DIR="$dir/user" \
     xvfb-run -a -s "$XVFB_SCREEN" "$brio" 2>&1) \
    | tee -a "$OUT/brio.log" | grep '^particles ' || echo "FAILED brio N=$1 E=$2" >&2
  rm -rf "$dir"
}
run_love() {  # N E -> its result line
  xvfb-run -a -s "$XVFB_SCREEN" love "$love_game" "$1" "$2" "$FRAMES" "$WARMUP" 2>>"$OUT/stderr.log" \
    | tee -a "$OUT/love.log" | grep '^particles ' || echo "FAILED love N=$1 E=$2" >&2
}

print_machine "$brio"

if [ "$TABLE" = 1 ]; then
  : > "$OUT/raw.txt"
  for n in $NS; do
    for e in $ES; do
      for r in $(seq "$RUNS"); do  # the engines alternate, so both see the same load
        echo "engine=love run=$r $(run_love "$n" "$e")" >> "$OUT/raw.txt"
        echo "engine=brio run=$r $(run_brio "$n" "$e")" >> "$OUT/raw.txt"
        echo "  N=$n E=$e run $r/$RUNS done" >&2
      done
    done
  done
  printf '| N | emitters | LÖVE frame median ms | Brio frame median ms | Brio / LÖVE | LÖVE update+draw | Brio update+render | LÖVE live | Brio live |\n'
  printf '|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n'
  for n in $NS; do
    for e in $ES; do
      pick() { grep "engine=$1 " "$OUT/raw.txt" | grep " N=$n emitters=$e " | field "$2" | median || true; }
      awk -v n="$n" -v e="$e" -v lf="$(pick love frame_median_ms)" -v bf="$(pick brio frame_median_ms)" \
          -v lu="$(pick love median_ms)" -v bu="$(pick brio median_ms)" -v ll="$(pick love live)" -v bl="$(pick brio live)" \
        'BEGIN { printf "| %d | %d | %.2f | %.2f | %.2f | %.2f | %.2f | %d | %d |\n", n, e, lf, bf, bf / lf, lu, bu, ll, bl }'
    done
  done | tee "$OUT/table.md"
fi

# Allocations while the effects run: none may be made per particle or per frame.
for n in $NS; do
  for e in $ES; do
    dir=$OUT/memory-$n-$e
    mkdir -p "$dir"
    cp "$sprite" "$dir/"
    bench/particles/make_effect.sh "$n" "$e" "$dir/bench.fx"
    "$repo/build/bench-luajit/bench/particles/particle_memory_bench" "$dir" bench.fx "$e" | tee -a "$OUT/memory.txt"
  done
done

# Instructions per frame from two runs (10 and 10 + CG_FRAMES timed frames after the warm-up): the
# difference over CG_FRAMES frames, split into the main thread (Lua, particles, GL front end,
# llvmpipe's vertex and binning work) and the rest (chiefly llvmpipe's one rasteriser thread).
if [ "$CALLGRIND" = 1 ]; then
  require_tools valgrind
  cg=$OUT/callgrind
  mkdir -p "$cg"
  for frames in 10 $((10 + CG_FRAMES)); do
    LP_NUM_THREADS=1 xvfb-run -a -s "$XVFB_SCREEN" valgrind --tool=callgrind --separate-threads=yes \
      --callgrind-out-file="$cg/love.f$frames.%p" love "$love_game" "$CG_N" "$CG_E" "$frames" "$WARMUP" \
      > "$cg/love.f$frames.log" 2>&1 &
    sleep 3  # xvfb-run -a picks distinct display numbers
    brio_game "$cg/brio.f$frames" "$CG_N" "$CG_E" "$frames" "$WARMUP"
    (cd "$cg/brio.f$frames" && LP_NUM_THREADS=1 BRIO_DEBUG_OUTPUT=1 XDG_DATA_HOME="$cg/brio.f$frames/user" \
       XDG_RUNTIME_DIR="$cg/brio.f$frames/user" xvfb-run -a -s "$XVFB_SCREEN" \
       valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$cg/brio.f$frames.out.%p" "$brio" \
       > "$cg/brio.f$frames.log" 2>&1) &
    sleep 3
  done
  wait
  per_particle() {  # engine prefix_fewer_frames prefix_more_frames
    local m1 o1 m2 o2
    read -r m1 o1 < <(cg_total "$2")
    read -r m2 o2 < <(cg_total "$3")
    awk -v e="$1" -v m1="$m1" -v o1="$o1" -v m2="$m2" -v o2="$o2" -v n="$CG_N" -v em="$CG_E" -v d="$CG_FRAMES" 'BEGIN {
      printf "callgrind %-4s N=%d emitters=%d instructions per live particle: main thread %.0f, other threads %.0f (per frame %.1fM / %.1fM)\n",
        e, n, em, (m2 - m1) / d / n, (o2 - o1) / d / n, (m2 - m1) / d / 1e6, (o2 - o1) / d / 1e6 }'
  }
  per_particle love "$cg/love.f10" "$cg/love.f$((10 + CG_FRAMES))" | tee -a "$OUT/callgrind.txt"
  per_particle brio "$cg/brio.f10.out" "$cg/brio.f$((10 + CG_FRAMES)).out" | tee -a "$OUT/callgrind.txt"
fi
echo "raw logs: $OUT" >&2
