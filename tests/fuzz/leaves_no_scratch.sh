#!/usr/bin/env bash
# Runs a fuzz target for a few hundred inputs in a private, empty /tmp and fails when it leaves
# anything there. Skipped (exit 77) where no private mount namespace can be made.
#   leaves_no_scratch.sh FUZZER
set -euo pipefail
if ! unshare -m true 2>/dev/null; then
  echo "no private mount namespace here: skipped"
  exit 77
fi
# The fuzzer is opened before the empty /tmp covers the real one: a build tree under /tmp would
# otherwise hide the fuzzer itself.
exec unshare -m bash -c '
  exec 9< "$1"
  mount -t tmpfs scratch /tmp
  /proc/self/fd/9 -seed=1 -runs=300 >/dev/null 2>&1 || { echo "the fuzzer failed"; exit 1; }
  left=$(ls -A /tmp)
  if [ -n "$left" ]; then echo "left in /tmp: $left"; exit 1; fi
  echo "nothing left in /tmp"
' leaves_no_scratch "$1"
