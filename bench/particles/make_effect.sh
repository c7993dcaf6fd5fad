#!/usr/bin/env bash
# Writes the particle benchmark's effect file for N live particles in one emitter of E: a flow of
# N / (E × 2) particles per second living 2 s, flying in every direction at 50 to 150 pixels per
# second under a gravity of 100, fading out, drawn added. The LÖVE version sets the same values.
# Usage: make_effect.sh N E OUT
set -euo pipefail
n=$1 emitters=$2 out=$3
awk -v n="$n" -v e="$emitters" 'BEGIN {
  per = n / e
  printf "(generator (sprite dot) (particle_limit %d) (flow 0 %.6f) (starting_direction 0 0 360)\n", int(per * 1.05) + 1, per / 2
  printf "  (starting_velocity 0 50 150) (gravity 100) (particle_alpha [0 1] [2 0]) (blending add))\n" }' > "$out"
