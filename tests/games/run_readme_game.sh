#!/usr/bin/env bash
# The README's first game, exactly as the README shows it: its files are taken from the README's
# "Your first game" section (each fenced block follows a line naming its file, `my-game/...`:),
# run with brio-headless as the README says, and what it prints must be what the README shows
# after "It prints:".
#   run_readme_game.sh BRIO_HEADLESS README
set -euo pipefail
engine=$1 readme=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }

mkdir -p "$work/my-game/data"
# Each block goes to the file its label names; "It prints:" labels the expected output, and the
# section's indented brio-headless line is the command.
awk -v dir="$work" '
  /^## / { in_section = ($0 == "## Your first game") }
  !in_section { next }
  /^```/ {
    if (target != "") { target = ""; block = 0 } else if (label != "") { target = label; label = ""; block = 1 }
    next
  }
  block { print > target; next }
  /^`my-game\/[^`]+`:$/ { label = dir "/my-game/" substr($0, 10, length($0) - 11) }
  /^It prints:$/ { label = dir "/expected-output" }
  /^    brio-headless / { sub(/^    brio-headless /, ""); print > (dir "/arguments") }
' "$readme"
for file in config.cfg data/init.lua input.txt; do
  [ -s "$work/my-game/$file" ] || fail "the README shows no my-game/$file"
done
[ -s "$work/expected-output" ] || fail "the README shows no output after \"It prints:\""
[ -s "$work/arguments" ] || fail "the README gives no brio-headless command"
read -r -a arguments < "$work/arguments"
# The command line the README gives, run in the game's folder.
cd "$work/my-game"
XDG_DATA_HOME="$work/user" "$engine" "${arguments[@]}" > "$work/output" 2> "$work/stderr" ||
  fail "the game failed: $(cat "$work/stderr")"
diff -u "$work/expected-output" "$work/output" || fail "the README's game printed something else"
