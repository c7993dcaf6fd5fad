#!/usr/bin/env bash
# The sprite benchmark on Windows terms: examples/bunnymark run by brio.exe under Wine through
# Direct3D 9 and through OpenGL, beside the Linux brio on the same machine, all under Xvfb on Mesa
# (Wine turns Direct3D 9 into OpenGL, so this measures what that path costs).
#
# Prints, per N, the median over runs of each build's whole-frame median and the ratio to the
# Linux build (the goal: no slower than 1.5 × Linux).
# Knobs (environment): RUNS=3  NS="1000 10000 50000"  FRAMES=300  WARMUP=30
#                      OUT=/tmp/brio-bunnymark-windows/<timestamp>   raw logs
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
RUNS=${RUNS:-3}
NS=${NS:-"1000 10000 50000"}
FRAMES=${FRAMES:-300}
WARMUP=${WARMUP:-30}
OUT=${OUT:-/tmp/brio-bunnymark-windows/$(date +%Y%m%d-%H%M%S)}
mkdir -p "$OUT"

cmake -S . -B build/bench-luajit -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIO_TESTS=OFF -DBRIO_BENCH=ON > /dev/null
cmake --build build/bench-luajit -j 6 --target brio > /dev/null
linux_brio=$repo/build/bench-luajit/brio
# As the Linux build here: Release, without warnings as errors (GCC 12 warns falsely at -O3).
BRIO_BUILD_TYPE=Release BRIO_WERROR=OFF bash tools/build-windows.sh "$repo/build/bench-windows" > /dev/null
windows_brio=$repo/build/bench-windows/brio.exe

# One X server and one Wine prefix for every run of this benchmark.
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp 2> /dev/null)
xvfb_pid=$!
read -r -t 30 display <&3
export DISPLAY=":$display"
export WINEPREFIX=$OUT/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2> /dev/null || true; kill $xvfb_pid 2> /dev/null || true' EXIT
wineboot -i > "$OUT/wineboot.log" 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > /dev/null 2>&1
wineserver -w

# run BUILD N -> the game's result line; BUILD is linux, d3d9 or gl.
run() {
  local build=$1 dir
  dir=$(mktemp -d "$OUT/$build-run.XXXX")
  mkdir -p "$dir/user"
  cp -r examples/bunnymark/config.cfg examples/bunnymark/data "$dir/"
  [ "$build" = d3d9 ] && echo "opengl = false" >> "$dir/config.cfg"
  echo "product_name = \"Bunnymark $build $(basename "$dir")\"" >> "$dir/config.cfg"
  echo "bunnymark_settings = {n = $2, frames = $FRAMES, warmup = $WARMUP}" > "$dir/data/bench.lua"
  local log
  if [ "$build" = linux ]; then
    (cd "$dir" && XDG_DATA_HOME="$dir/user" XDG_RUNTIME_DIR="$dir/user" "$linux_brio" > "$dir/out" 2>&1) || true
    log=$(find "$dir/user" -name log.txt | head -n 1)
  else
    (cd "$dir" && wine "$windows_brio" > "$dir/out" 2>&1) || true
    log=$(find "$WINEPREFIX/drive_c/users" -path "*Bunnymark $build $(basename "$dir")*" -name log.txt | head -n 1)
  fi
  grep -h '^bunnymark ' "$log" 2> /dev/null | tee -a "$OUT/$build.log" || echo "FAILED $build N=$2" >&2
}

field() { sed -E "s/.* $1=([^ ]+).*/\1/"; }
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "wine: $(wine --version); brio.exe and brio: Release, LuaJIT"
: > "$OUT/raw.txt"
for n in $NS; do
  for r in $(seq "$RUNS"); do  # the builds alternate, so all see the same load
    for build in linux d3d9 gl; do echo "build=$build run=$r $(run $build "$n")" >> "$OUT/raw.txt"; done
    echo "  N=$n run $r/$RUNS done" >&2
  done
done
printf '| N | Linux frame median ms | brio.exe Direct3D 9 | ratio | brio.exe OpenGL | ratio |\n'
printf '|---:|---:|---:|---:|---:|---:|\n'
for n in $NS; do
  pick() { grep "build=$1 " "$OUT/raw.txt" | grep " N=$n " | field frame_median_ms | median || true; }
  awk -v n="$n" -v l="$(pick linux)" -v d="$(pick d3d9)" -v g="$(pick gl)" \
    'BEGIN { printf "| %d | %.2f | %.2f | %.2f | %.2f | %.2f |\n", n, l, d, d / l, g, g / l }'
done | tee "$OUT/table.md"
