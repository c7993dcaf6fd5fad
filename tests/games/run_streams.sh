#!/usr/bin/env bash
# What a run writes to its standard streams: print lines on standard output, warnings and errors
# on standard error, the rest of the log there only on request (BRIO_DEBUG_OUTPUT=1); and
# "brio version" without a display.
#   run_streams.sh BRIO_HEADLESS BRIO GAME_DIR
set -euo pipefail
headless=$1 brio=$2 game=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game"/. "$work/game"
export XDG_DATA_HOME="$work/user"
cd "$work/game"
fail() { echo "$1"; echo "--- stdout"; cat "$work/out"; echo "--- stderr"; cat "$work/err"; exit 1; }

"$headless" --frames=3 > "$work/out" 2> "$work/err"
[ "$(cat "$work/out")" = "printed at boot" ] || fail "print did not reach standard output alone"
grep -q "WARNING AT" "$work/err" || fail "the warning did not reach standard error"
grep -q "BrioInit done" "$work/err" && fail "log lines reached standard error unasked"

BRIO_DEBUG_OUTPUT=1 "$headless" --frames=3 > "$work/out" 2> "$work/err"
grep -q "BrioInit done" "$work/err" || fail "BRIO_DEBUG_OUTPUT=1 did not show the log"

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$brio" version > "$work/out" 2> "$work/err" \
  || fail "brio version failed"
grep -q "^Brio Engine Version: 3.X$" "$work/out" || fail "brio version printed no build facts"
echo "streams as expected"
