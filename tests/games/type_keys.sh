#!/usr/bin/env bash
# Types a game folder's keys.txt into the game's window, as a player at the keyboard would: each
# line an xdotool command ("keydown alt", "key F12", "sleep 0.5"; "#" starts a comment), or
# "await-log COUNT TEXT", which waits (up to 60 s) until the game's log holds COUNT lines with TEXT:
# a loaded machine may take seconds to remake a window, and a key struck meanwhile can be lost. No
# window manager runs in the tests, so meanwhile the game's newest window (a full-screen toggle
# makes a new one) is given the keyboard focus as a window manager gives it, for as long as PID
# lives.
#   type_keys.sh PID KEYS_FILE LOG SEARCH_ARGUMENTS...   (how `xdotool search` finds the window)
set -euo pipefail
pid=$1 keys=$2 log=$3
shift 3
search=("$@")
(
  while kill -0 "$pid" 2>/dev/null; do
    window=$(xdotool search "${search[@]}" 2>/dev/null | tail -n 1 || true)  # none while one is remade
    if [ -n "$window" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" != "$window" ]; then
      xdotool windowfocus "$window" 2>/dev/null || true
    fi
    sleep 0.02
  done
) &
for _ in $(seq 100); do  # the window may still be on its way
  [ -n "$(xdotool search "${search[@]}" 2>/dev/null)" ] && break
  sleep 0.1
done
sleep 0.3
while IFS= read -r line; do
  [ -n "$line" ] && [ "${line:0:1}" != "#" ] || continue
  read -r -a words <<< "$line"
  if [ "${words[0]}" = await-log ]; then
    count=${words[1]}
    text=${line#await-log "$count" }
    for _ in $(seq 600); do
      held=$(grep -csF -- "$text" "$log" || true)
      [ "${held:-0}" -ge "$count" ] && break
      sleep 0.1
    done
  else
    xdotool "${words[@]}"
  fi
done < "$keys"
