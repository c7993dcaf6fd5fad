#!/usr/bin/env bash
# Runs one game folder end to end and checks its log.
#   run_game.sh ENGINE GAME_DIR [MODE]
# MODE "headless" (default) runs ENGINE as brio-headless with the folder's input.txt and args.txt;
# MODE "window" runs ENGINE as the real brio on SDL's offscreen driver and closes it with SIGTERM
# once start-up is done; MODE "twice" also starts a second instance meanwhile, which must refuse.
# The folder is copied to a temporary place first; its log is checked by check_log.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
engine=$1 game=$2 mode=${3:-headless}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game"/. "$work/game"
export XDG_DATA_HOME="$work/user"
product=$(sed -n 's/^product_name *= *"\(.*\)"/\1/p' "$work/game/config.cfg" | tail -n 1)
# The single-instance lock is named after the product: a run of its own gets a name of its own.
product="$product ($mode)"
printf '\nproduct_name = "%s"\n' "$product" >> "$work/game/config.cfg"
log="$XDG_DATA_HOME/Fennel Games/$product/log.txt"
cd "$work/game"

if [ "$mode" = window ] || [ "$mode" = twice ]; then
  SDL_VIDEODRIVER=offscreen "$engine" > "$work/stderr" 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    grep -qs "BrioInit done" "$log" && break
    sleep 0.1
  done
  if [ "$mode" = twice ]; then
    # A second instance of the same game says so and ends with its own exit code.
    code=0
    SDL_VIDEODRIVER=offscreen "$engine" > "$work/second" 2>&1 || code=$?
    if [ "$code" -ne 4 ] || ! grep -q "is already running" "$work/second"; then
      echo "the second instance ended with $code:"; cat "$work/second"; kill -TERM "$pid"; exit 1
    fi
  fi
  kill -TERM "$pid"
  wait "$pid" || { echo "the engine failed"; cat "$work/stderr"; exit 1; }
else
  args=()
  [ -f args.txt ] && read -r -a args < args.txt
  [ -f input.txt ] && args+=("--input=input.txt")
  "$engine" "${args[@]}" > "$work/stderr" 2>&1 || { echo "the engine failed"; cat "$work/stderr"; exit 1; }
fi

[ -f "$log" ] || { echo "no log at $log"; cat "$work/stderr"; exit 1; }
"$here/check_log.sh" "$log" "$work/game" || { echo "--- stderr"; cat "$work/stderr"; exit 1; }
