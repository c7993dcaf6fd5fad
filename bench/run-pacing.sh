#!/usr/bin/env bash
# Frame pacing: the CPU a game takes with fps_limit = 60, and the frame rate it reports: a few
# moving boxes in Brio beside the same in LÖVE 11 (which sleeps until the next frame is due, as
# games written for it do), and the showcase; all on one Xvfb, Mesa llvmpipe, optimised build.
# CPU is the process's user + system time (every thread) over SECONDS_RUN.
#   SECONDS_RUN=10 bash bench/run-pacing.sh      BRIO=path/to/brio to measure another build
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
seconds=${SECONDS_RUN:-10}
for tool in love Xvfb; do
  command -v "$tool" > /dev/null || { echo "missing: $tool (bash tools/install-deps.sh)" >&2; exit 1; }
done
brio=${BRIO:-}
if [ -z "$brio" ]; then
  cmake -S . -B build/bench-luajit -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIO_TESTS=OFF -DBRIO_BENCH=ON > /dev/null
  cmake --build build/bench-luajit -j4 --target brio > /dev/null
  brio=$repo/build/bench-luajit/brio
fi
work=$(mktemp -d)
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2> /dev/null)
xvfb=$!
trap 'kill $xvfb 2> /dev/null || true; rm -rf "$work"' EXIT
read -r -t 30 display <&3
export DISPLAY=":$display" XDG_DATA_HOME="$work/user" XDG_RUNTIME_DIR="$work"
cp -r examples/showcase "$work/showcase"
cp -r bench/pacing/brio "$work/boxes"
printf '\nfps_limit = 60\n' >> "$work/showcase/config.cfg"

# Runs the command in the given folder for the seconds; prints its CPU share of one core in %.
cpu_share() {
  local folder=$1
  shift
  (cd "$folder" && exec "$@") > "$work/out.txt" 2>&1 &
  local pid=$!
  sleep 1  # start-up is not what is measured
  local start
  start=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  sleep "$seconds"
  local end
  end=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  kill -TERM "$pid" 2> /dev/null || true
  for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$pid" 2> /dev/null || break; sleep 0.2; done
  kill -KILL "$pid" 2> /dev/null || true  # LÖVE does not end on a termination signal
  wait "$pid" 2> /dev/null || true
  awk -v a="$start" -v b="$end" -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
    'BEGIN { printf "%.1f", (b - a) / hz / s * 100 }'
}

fps_of_last_run() { grep -o '[0-9]* fps' "$work/out.txt" | tail -n 1 | cut -d' ' -f1; }
boxes_cpu=$(cpu_share "$work/boxes" "$brio")
boxes_fps=$(fps_of_last_run)
love_cpu=$(cpu_share "$repo/bench/pacing/love" love .)
showcase_cpu=$(cpu_share "$work/showcase" "$brio")
showcase_fps=$(fps_of_last_run)
printf '%-34s %14s %16s\n' "fps_limit = 60, $seconds s" "CPU of a core" "timer_fps shows"
printf '%-34s %12s %% %16s\n' "Brio, 21 moving boxes" "$boxes_cpu" "${boxes_fps:-?}"
printf '%-34s %12s %% %16s\n' "LÖVE 11, the same boxes" "$love_cpu" "-"
printf '%-34s %12s %% %16s\n' "Brio showcase" "$showcase_cpu" "${showcase_fps:-?}"
