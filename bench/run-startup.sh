#!/usr/bin/env bash
# Start-up and empty-frame cost of the showcase on SDL's offscreen driver, optimised build:
# time from process start to the first presented frame, and the cost of one frame of the loop,
# each the median of several runs.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-7}
cmake -S . -B build/bench-luajit -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIO_TESTS=OFF -DBRIO_BENCH=ON >/dev/null
cmake --build build/bench-luajit -j4 --target startup_bench >/dev/null
bench=$PWD/build/bench-luajit/bench/startup/startup_bench
user=$(mktemp -d)
trap 'rm -rf "$user"' EXIT

startups=() frames=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  out=$(cd examples/showcase && XDG_DATA_HOME="$user" SDL_VIDEODRIVER=offscreen "$bench" 300)
  first=$(awk '/first_frame_epoch_ms/ { print $2 }' <<<"$out")
  startups+=("$(awk -v s="$start" -v f="$first" 'BEGIN { printf "%.1f", f - s / 1e6 }')")
  frames+=("$(awk '/frame_median_us/ { print $2 }' <<<"$out")")
done
median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
echo "runs: $runs (SDL offscreen driver, Mesa llvmpipe)"
echo "process start to first presented frame: $(median "${startups[@]}") ms (median)"
echo "one empty frame of the loop:            $(median "${frames[@]}") us (median of per-run medians)"
