#!/usr/bin/env bash
# Checks a game's log against its folder's expectations: the log must contain the lines of
# expect.txt in that order, and none of forbid.txt. Prints what failed (and the log) and exits 1.
#   check_log.sh LOG GAME_DIR [PLATFORM]
# PLATFORM (default "linux") is the platform name the expected "Platform: ..." line names.
set -euo pipefail
log=$1 game=$2 platform=${3:-linux}
[ -f "$log" ] || { echo "no log at $log"; exit 1; }
status=0
if [ -f "$game/expect.txt" ]; then
  # Each expected line must be found after the previous one.
  remaining=$(cat "$log")
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    [ "$line" = "Platform: linux" ] && line="Platform: $platform"
    rest=${remaining#*"$line"}
    if [ "$rest" = "$remaining" ]; then
      echo "expected (in order): $line"
      status=1
      break
    fi
    remaining=$rest
  done < "$game/expect.txt"
fi
if [ -f "$game/forbid.txt" ]; then
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    if grep -qF -- "$line" "$log"; then echo "not expected: $line"; status=1; fi
  done < "$game/forbid.txt"
fi
[ $status -eq 0 ] || { echo "--- log"; cat "$log"; }
exit $status
