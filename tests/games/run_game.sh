#!/usr/bin/env bash
# Runs one game folder end to end and checks its log.
#   run_game.sh ENGINE GAME_DIR [MODE]
# MODE "headless" (default) runs ENGINE as brio-headless with the folder's input.txt and args.txt;
# MODE "window" runs ENGINE as the real brio on SDL's offscreen driver and closes it with SIGTERM
# once start-up is done; MODE "twice" also starts a second instance meanwhile, which must refuse.
# MODE "keys" runs ENGINE as the real brio in a window of an X server of its own and types the
# folder's keys.txt through XTEST (each line an xdotool command, such as "keydown alt" or
# "sleep 0.5"); the game ends itself after its last key.
# The folder is copied to a temporary place first; its log is checked by check_log.sh; a check.sh
# in the folder runs last, in the game's folder, with the writable directory as its argument. An
# alsoft.conf in the folder configures OpenAL Soft for the run.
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
# A game folder may configure OpenAL Soft for its run (a device of its own, or none).
[ -f alsoft.conf ] && export ALSOFT_CONF="$work/game/alsoft.conf"

# Starts the engine in the background with SDL's video driver $1, and waits (up to 20 s) until
# its start-up is done.
start_engine() {
  SDL_VIDEODRIVER=$1 "$engine" > "$work/stderr" 2>&1 &
  pid=$!
  for _ in $(seq 200); do
    grep -qs "BrioInit done" "$log" && break
    sleep 0.1
  done
}

if [ "$mode" = window ] || [ "$mode" = twice ]; then
  start_engine offscreen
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
elif [ "$mode" = keys ]; then
  exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
  read -r -t 30 display <&3 || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=":$display"
  start_engine x11
  "$here/type_keys.sh" "$pid" keys.txt "$log" --pid "$pid"
  for _ in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "the game did not end after its keys"; kill -TERM "$pid"; cat "$log"; exit 1
  fi
  wait "$pid" || { echo "the engine failed"; cat "$work/stderr"; exit 1; }
else
  args=()
  [ -f args.txt ] && read -r -a args < args.txt
  [ -f input.txt ] && args+=("--input=input.txt")
  "$engine" "${args[@]}" > "$work/stderr" 2>&1 || { echo "the engine failed"; cat "$work/stderr"; exit 1; }
fi

[ -f "$log" ] || { echo "no log at $log"; cat "$work/stderr"; exit 1; }
status=0
"$here/check_log.sh" "$log" "$work/game" || status=1
if [ -f check.sh ] && ! bash check.sh "$(dirname "$log")"; then status=1; fi
[ $status -eq 0 ] || { echo "--- stderr"; cat "$work/stderr"; }
exit $status
