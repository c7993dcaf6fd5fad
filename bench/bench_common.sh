# Shell helpers shared by the bench/run-*.sh scripts that run Brio beside LÖVE: the tool check,
# the machine line, picking fields of result lines, medians and callgrind totals per thread.

# require_tools TOOL...: stops with the install hint when one is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (bash tools/install-deps.sh)" >&2; exit 1; }
  done
}

# print_machine BRIO: the CPUs, the load and the two engines' versions.
print_machine() {
  echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "love: $(love --version 2>&1 | head -1); brio: $1 (Release, LuaJIT)"
}

# field NAME: the value of NAME=value in each line of standard input.
field() { sed -E "s/.* $1=([^ ]+).*/\1/"; }
# median: the median of the numbers on standard input.
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# cg_total PREFIX: "main other", the instructions of the main thread and of the other threads in
# the callgrind files PREFIX.<pid>[-<thread>] of one run.
cg_total() {
  local main=0 other=0 f v
  for f in "$1".[0-9]*; do
    v=$(awk '/^(summary|totals):/ { print $2; exit }' "$f")
    if grep -q '^thread: 1$' "$f"; then main=$((main + v)); else other=$((other + v)); fi
  done
  echo "$main $other"
}
