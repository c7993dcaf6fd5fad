#!/usr/bin/env bash
# tools/brio-dist end to end: a game folder becomes a distribution (packed data, start script,
# licences) whose engine starts from a clean folder on SDL's offscreen driver and runs the game
# from its pack or its protected zip; a folder that is no game is refused and nothing is written.
#   run_dist.sh BRIO BRIO_PACK GAME_DIR
set -euo pipefail
brio=$1 pack_tool=$2 game=$3
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }

mkdir "$work/not-a-game"
if "$repo/tools/brio-dist" "$work/not-a-game" "$work/refused" --engine "$brio" --pack-tool "$pack_tool" 2> "$work/err"; then
  fail "a folder without config.cfg was accepted"
fi
grep -q "no config.cfg" "$work/err" || fail "no clear message: $(cat "$work/err")"
[ ! -e "$work/refused" ] && [ ! -e "$work/refused.tar.gz" ] || fail "something was written"

# Starts the distribution's run.sh from elsewhere and waits for the end of start-up.
start() {
  local dist=$1 product
  product=$(sed -n 's/^product_name *= *"\(.*\)"/\1/p' "$dist/config.cfg" | tail -n 1)
  (cd / && XDG_DATA_HOME="$work/user" SDL_VIDEODRIVER=offscreen "$dist/run.sh" > "$work/run.out" 2>&1) &
  local pid=$! log="$work/user/Fennel Games/$product/log.txt"
  for _ in $(seq 100); do grep -qs "BrioInit done" "$log" && break; sleep 0.1; done
  pkill -TERM -P "$pid" brio 2> /dev/null || true
  wait "$pid" || true
  grep -q "BrioInit done" "$log" || fail "the distribution did not start: $(cat "$work/run.out")"
  grep -q "dist game: init ran" "$log" || fail "the game's script did not run from the archive"
}

for variant in pack zip; do
  dist=$work/dist-$variant
  options=(--engine "$brio" --pack-tool "$pack_tool")
  [ $variant = zip ] && options+=(--zip "brio")  # the test build's zip password
  "$repo/tools/brio-dist" "$game" "$dist" "${options[@]}" > /dev/null
  for file in brio run.sh config.cfg README.txt; do [ -f "$dist/$file" ] || fail "$variant: no $file"; done
  [ $variant = pack ] && { [ -f "$dist/data.pck" ] || fail "no data.pck"; }
  [ $variant = zip ] && { [ -f "$dist/data.pak" ] || fail "no data.pak"; }
  [ ! -e "$dist/data/init.lua" ] || fail "$variant: the scripts were shipped unpacked"
  [ -f "$dist/data/sounds/click.wav" ] || fail "$variant: a sound was packed"
  ls "$dist"/licenses/libsdl2*.txt > /dev/null 2>&1 || fail "$variant: no SDL licence"
  tar -tzf "$dist.tar.gz" > "$work/listing"
  grep -q "dist-$variant/run.sh" "$work/listing" || fail "$variant: the archive lacks run.sh"
  start "$dist"
  rm -rf "$work/user"
done
echo "distributions as expected"
