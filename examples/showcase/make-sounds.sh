#!/usr/bin/env bash
# Makes the showcase's sound files with sox and oggenc: two looping music tracks (plucked
# arpeggios, Ogg Vorbis) and the short effects (WAVE): a button's hover blip and click, an orb's
# pop, the tick of the last seconds of a round and the fanfare of a new best score. Their output is committed; run this again
# only to change them.
set -euo pipefail
cd "$(dirname "$0")/data"
mkdir -p music sounds
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sx() { sox -R -D -V1 "$@"; }

# track NAME NOTE...: eighth notes at 132 beats a minute, twice over, as one seamless loop.
track() {
  local name=$1; shift
  local parts=() i=0
  for round in 1 2; do
    for note in "$@"; do
      sx -n -r 22050 -c 1 -b 16 "$work/$i.wav" synth 0.227 pluck "$note" vol 0.5 fade 0 0.227 0.05
      parts+=("$work/$i.wav"); i=$((i + 1))
    done
  done
  sx "${parts[@]}" "$work/$name.wav"
  oggenc -Q -q 1 -o "music/$name.ogg" "$work/$name.wav"
}
track theme_a C4 E4 G4 C5 G4 E4 A3 C4 E4 A4 E4 C4 F3 A3 C4 F4 C4 A3 G3 B3 D4 G4 D4 B3
track theme_b D4 F4 A4 D5 A4 F4 B3 D4 G4 B4 G4 D4 E4 G4 B4 E5 B4 G4 A3 C4 E4 A4 E4 C4

sx -n -r 22050 -c 1 -b 16 sounds/hover.wav synth 0.06 sine 1200-1800 vol 0.3 fade 0 0.06 0.03
sx -n -r 22050 -c 1 -b 16 sounds/click.wav synth 0.12 square 300-120 vol 0.25 fade 0 0.12 0.08
sx -n -r 22050 -c 1 -b 16 sounds/pop.wav synth 0.1 sine 420-1300 vol 0.4 fade 0 0.1 0.06
sx -n -r 22050 -c 1 -b 16 sounds/tick.wav synth 0.04 sine 1800 vol 0.2 fade 0 0.04 0.03
# fanfare: a rising arpeggio, the last note held
fanfare=()
for note in C5 E5 G5; do
  sx -n -r 22050 -c 1 -b 16 "$work/f$note.wav" synth 0.11 pluck "$note" vol 0.45 fade 0 0.11 0.03
  fanfare+=("$work/f$note.wav")
done
sx -n -r 22050 -c 1 -b 16 "$work/fC6.wav" synth 0.5 pluck C6 vol 0.45 fade 0 0.5 0.3
sx "${fanfare[@]}" "$work/fC6.wav" sounds/best.wav
