#!/usr/bin/env bash
# Plays one example game through brio-headless with OpenGL drawing and checks what it showed.
#   run_example.sh BRIO_HEADLESS COMPARE_GOLDEN EXAMPLE_DIR RUNS_DIR FAILURES_DIR
# Each input script RUNS_DIR/*.txt is one run, in name order, of one copy of the example with one
# writable directory, so a later run sees what an earlier one saved; a RUNS_DIR/config.cfg adds
# its keys to the copy's (a smaller window keeps a busy example's golden images small). Besides
# its actions, a script holds directives in comment lines:
#   # options: --frames=200 --step=16 ...   the run's brio-headless options (--gl is always given)
#   # expect: TEXT                          the run's log must hold this line (in this order)
#   # audible: FILE.wav                     a sound capture (--audio-out=FILE.wav) that is not silent
# Every screenshot of a run (the `screenshot NAME` actions, --screenshot=FRAME's frameN) must be
# written and match tests/golden/<example>_<name>.png; one that does not is kept in FAILURES_DIR.
# With BRIO_UPDATE_GOLDENS=1 the screenshots become the golden images instead, recompressed by
# ImageMagick (stb's PNG files are twice as large): look at each before committing it.
# A run must end with exit code 0 and report no warning or error (they always reach stderr).
set -euo pipefail
engine=$1 compare=$2 example=$3 runs=$4 failures=$5
name=$(basename "$example")
goldens=$(cd "$(dirname "$0")/../golden" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$example"/. "$work/game"
[ -f "$runs/config.cfg" ] && { echo; cat "$runs/config.cfg"; } >> "$work/game/config.cfg"
export XDG_DATA_HOME="$work/user"
export SDL_VIDEODRIVER=offscreen  # the hidden window draws on Mesa without a display
cd "$work/game"

# directive NAME SCRIPT: the values of the script's "# NAME: ..." lines, one a line.
directive() { sed -n "s/^# $1: *//p" "$2"; }

# The screenshots the script asks for: its screenshot actions and the frames of --screenshot=.
expected_shots() {
  awk '$1 !~ /^#/ && $2 == "screenshot" { print $3 }' "$1"
  directive options "$1" | tr ' ' '\n' | sed -n 's/^--screenshot=//p' | tr ',' '\n' | sed 's/^/frame/'
}

status=0
fail() { echo "$run: $*"; status=1; }

# log_has_in_order LOG LINE...: every line is found after the one before it.
log_has_in_order() {
  local remaining rest
  remaining=$(cat "$1")
  shift
  for line in "$@"; do
    rest=${remaining#*"$line"}
    [ "$rest" != "$remaining" ] || { fail "the log lacks (in order): $line"; return; }
    remaining=$rest
  done
}

for script in "$runs"/*.txt; do
  run=$(basename "$script" .txt)
  read -r -a options <<< "$(directive options "$script")"
  code=0
  "$engine" --gl "--input=$script" "${options[@]}" > "$work/stderr" 2>&1 || code=$?
  [ "$code" -eq 0 ] || fail "brio-headless ended with exit code $code"
  grep -E "WARNING AT|ERROR AT" "$work/stderr" && fail "warnings or errors were reported"
  log=$(find "$XDG_DATA_HOME" -name log.txt | head -n 1)
  mapfile -t expected < <(directive expect "$script")
  if [ ${#expected[@]} -gt 0 ] && [ -z "$log" ]; then
    fail "no log.txt in the writable directory"
  elif [ ${#expected[@]} -gt 0 ]; then
    log_has_in_order "$log" "${expected[@]}"
  fi
  for capture in $(directive audible "$script"); do
    [ -f "$capture" ] || { fail "no sound capture $capture"; continue; }
    peak=$(sox "$capture" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }') || true
    awk -v p="${peak:-0}" 'BEGIN { exit !(p > 0.01) }' || fail "$capture is silent (peak ${peak:-none})"
  done
  shots=$(find "$XDG_DATA_HOME" -type d -name screenshots | head -n 1)
  for shot in $(expected_shots "$script"); do
    picture="$shots/$shot.png"
    if [ -z "$shots" ] || [ ! -f "$picture" ]; then
      fail "no screenshot $shot"
      continue
    fi
    mkdir -p "$failures"
    golden="$goldens/${name}_$shot.png"
    "$compare" "$picture" "$golden" "$failures/${name}_$shot.actual.png" || fail "screenshot $shot"
    if [ "${BRIO_UPDATE_GOLDENS:-}" = 1 ]; then
      /usr/bin/convert "$golden" -strip -define png:compression-level=9 -define png:color-type=2 "$golden"
    fi
  done
  [ -n "$shots" ] && rm -rf "$shots"
  if [ $status -ne 0 ]; then
    echo "--- stderr of $run"; cat "$work/stderr"
    [ -n "$log" ] && { echo "--- log of $run"; cat "$log"; }
    exit 1
  fi
done
