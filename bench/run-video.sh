#!/usr/bin/env bash
# The video benchmark: Ogg Theora playback in Brio beside LÖVE 11's love.graphics.newVideo, both
# under Xvfb on Mesa llvmpipe, for a 640 x 480 and a 1280 x 720 video (30 frames a second, made
# here by ffmpeg from testsrc2 with moving grain, so that every frame changes everywhere).
#
# Per video it prints, as medians over RUNS runs:
#   - Brio's steps per frame on one thread (bench/video/video_bench): Theora decoding, conversion
#     to RGB, and the upload into the video's texture (glTexSubImage2D up to glFinish);
#   - the CPU time per video frame of each engine (every thread of the process): real-time
#     playback drawn over a 1280 x 720 window in a loop paced at 60 Hz, less the same loop drawing
#     a still picture of the same size (alternating two-second windows, five of each, medians),
#     with llvmpipe rasterising on the drawing thread (LP_NUM_THREADS=0: its helper threads spin
#     for varying times on a loaded machine, which would swamp the difference); Brio's frames
#     dropped in that run;
#   - the frame rate each engine sustains while its scene also draws: an unpaced loop moving and
#     drawing N sprites (for each N of SPRITES) with and without the video playing fullscreen over
#     them (Brio: the real brio on bench/video/game; LÖVE: bench/video/love), and Brio's frames
#     dropped there (a video frame whose time passed before the game drew it: any game running
#     below 30 frames a second drops some).
#
# Knobs (environment): RUNS=3 SCENE_SECONDS=8 SPRITES="500 2000" OUT=/tmp/brio-video/<timestamp>
#   STEPS=1   0: only the scene runs (no per-frame steps and CPU)
# The machine's load shows in every figure: both engines alternate within each run.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

RUNS=${RUNS:-3}
SCENE_SECONDS=${SCENE_SECONDS:-8}
STEPS=${STEPS:-1}
WINDOWS=5
SPRITES=${SPRITES:-"500 2000"}
OUT=${OUT:-/tmp/brio-video/$(date +%Y%m%d-%H%M%S)}
XVFB=(xvfb-run -a -s "-screen 0 1280x720x24")

for tool in love xvfb-run ffmpeg; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (bash tools/install-deps.sh)" >&2; exit 1; }
done
build=build/bench-luajit
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIO_TESTS=OFF -DBRIO_BENCH=ON >/dev/null
cmake --build "$build" -j 6 --target brio video_bench >/dev/null
brio=$repo/$build/brio
video_bench=$repo/$build/bench/video/video_bench

mkdir -p "$OUT/love"
for size in 640x480 1280x720; do
  ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi \
    -i "testsrc2=s=$size:r=30:d=12,noise=alls=6:allf=t" -c:v libtheora -q:v 6 -pix_fmt yuv420p \
    -fflags +bitexact -flags:v +bitexact -map_metadata -1 "$OUT/video-$size.ogv"
done
/usr/bin/convert -size 32x32 radial-gradient:'#ffb040'-'#ff804000' -strip PNG32:"$OUT/sprite.png"
cp bench/video/love/*.lua "$OUT"/sprite.png "$OUT"/video-*.ogv "$OUT/love/"

# run_brio_scene VIDEO N: one scene run of the engine's game (VIDEO without .ogv, or none).
run_brio_scene() {
  local dir
  dir=$(mktemp -d "$OUT/brio-run.XXXX")
  mkdir -p "$dir/data" "$dir/user"
  cp bench/video/game/config.cfg "$dir/"
  cp bench/video/game/data/init.lua "$OUT"/sprite.png "$OUT"/video-*.ogv "$dir/data/"
  echo "videobench_settings = {video = \"$1\", sprites = $2, seconds = $SCENE_SECONDS}" > "$dir/data/bench.lua"
  (cd "$dir" && XDG_DATA_HOME="$dir/user" XDG_RUNTIME_DIR="$dir/user" "${XVFB[@]}" "$brio" > "$dir/out.txt" 2>&1) || true
  local log="$dir/user/Fennel Games/Brio Video Bench/log.txt" fps dropped
  fps=$(grep -m1 '^videobench ' "$log" | sed -E 's/.* fps=([^ ]+).*/\1/' || true)
  dropped=$(grep -m1 'frames shown' "$log" | sed -E 's/.* ([0-9]+) dropped.*/\1/' || true)
  echo "fps=${fps:-0} dropped=${dropped:-0}"
  cat "$log" "$dir/out.txt" >> "$OUT/brio.log" 2>/dev/null || true
  rm -rf "$dir"
}
run_love() {  # MODE VIDEO [SPRITES]
  (cd "$OUT" && "${XVFB[@]}" love love "$@" 2>>"$OUT/love-stderr.log") | tee -a "$OUT/love.log" | grep '^videobench ' \
    || echo "FAILED love $*" >&2
}

field() { sed -E "s/.* $1=([^ ]+).*/\1/"; }
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "love: $(love --version 2>&1 | head -1); brio: $brio (Release, LuaJIT); $RUNS runs, scenes of $SCENE_SECONDS s"
raw=$OUT/raw.txt
: > "$raw"
for size in 640x480 1280x720; do
  video=video-$size
  for r in $(seq "$RUNS"); do  # the engines alternate, so both see the same load
    if [ "$STEPS" = 1 ]; then
      echo "size=$size run=$r brio_steps $(cd "$OUT" && LP_NUM_THREADS=0 "${XVFB[@]}" "$video_bench" "$video.ogv" "$WINDOWS" 2>/dev/null | grep '^video ')" >> "$raw"
      paced=$(LP_NUM_THREADS=0 run_love paced "$video.ogv" $((WINDOWS * 4)))
      echo "size=$size run=$r love_cpu per_frame_ms=$(awk -v v="$(echo "$paced" | field video_cpu_s)" \
        -v s="$(echo "$paced" | field still_cpu_s)" 'BEGIN { printf "%.3f", (v - s) * 1000 / 60 }')" >> "$raw"
    fi
    for n in $SPRITES; do
      echo "size=$size run=$r sprites=$n love_scene_none $(run_love scene none "$SCENE_SECONDS" "$n")" >> "$raw"
      echo "size=$size run=$r sprites=$n love_scene_video $(run_love scene "$video.ogv" "$SCENE_SECONDS" "$n")" >> "$raw"
      echo "size=$size run=$r sprites=$n brio_scene_none $(run_brio_scene none "$n")" >> "$raw"
      echo "size=$size run=$r sprites=$n brio_scene_video $(run_brio_scene "$video" "$n")" >> "$raw"
    done
    echo "  $size run $r/$RUNS done" >&2
  done
done

pick() { grep "size=$1 " "$raw" | grep " $2 " | field "$3" | median; }
steps_table() {
  printf '| video | Brio decode ms | convert ms | upload ms | steps ms | Brio CPU/frame ms | LÖVE CPU/frame ms | Brio dropped at 60 Hz |\n'
  printf '|---|---:|---:|---:|---:|---:|---:|---:|\n'
  for size in 640x480 1280x720; do
    printf '| %s | %s | %s | %s | %s | %s | %s | %s |\n' "$size" \
      "$(pick "$size" brio_steps decode_ms)" "$(pick "$size" brio_steps convert_ms)" "$(pick "$size" brio_steps upload_ms)" \
      "$(pick "$size" brio_steps step_sum_ms)" "$(pick "$size" brio_steps cpu_per_frame_ms)" \
      "$(pick "$size" love_cpu per_frame_ms)" "$(pick "$size" brio_steps dropped)"
  done
}
: > "$OUT/table.md"
if [ "$STEPS" = 1 ]; then
  steps_table | tee -a "$OUT/table.md"
fi
echo
printf '| video | sprites | Brio fps: scene → with video | LÖVE fps: scene → with video | Brio dropped with video |\n'
printf '|---|---:|---:|---:|---:|\n'
for size in 640x480 1280x720; do
  for n in $SPRITES; do
    scene() { grep "size=$size " "$raw" | grep " sprites=$n $1 " | field "$2" | median; }
    printf '| %s | %s | %s → %s | %s → %s | %s |\n' "$size" "$n" "$(scene brio_scene_none fps)" \
      "$(scene brio_scene_video fps)" "$(scene love_scene_none fps)" "$(scene love_scene_video fps)" \
      "$(scene brio_scene_video dropped)"
  done
done | tee -a "$OUT/table.md"
echo "raw logs: $OUT" >&2
