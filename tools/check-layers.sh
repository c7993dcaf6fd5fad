#!/usr/bin/env bash
# Fails when a file of src/ includes a header of a layer it may not use (an arrow up, or sideways
# where docs/layers.txt does not allow it). Prints every such include with its file and line.
set -euo pipefail
cd "$(dirname "$0")/.."
table=docs/layers.txt
git ls-files 'src/*.cpp' 'src/*.h' 'src/*.h.in' | while read -r file; do
  grep -n -o '^#include "[^"]*"' "$file" | sed "s|^|$file:|" || true
done | awk -v table="$table" '
  BEGIN {
    while ((getline line < table) > 0) {
      if (line ~ /^#/ || line ~ /^[[:space:]]*$/) continue
      n = split(line, field, /[[:space:]]+/)
      rows[field[1]] = 1
      for (i = 2; i <= n; ++i) if (field[i] != "-") allowed[field[1], field[i]] = 1
    }
  }
  # The longest row that is the path itself or a folder above it.
  function layer_of(path,   candidate) {
    candidate = path
    while (candidate != "") {
      if (candidate in rows) return candidate
      if (index(candidate, "/") == 0) break
      sub(/\/[^\/]*$/, "", candidate)
    }
    return ""
  }
  {
    split($0, part, ":")
    file = part[1]; line = part[2]
    header = $0; sub(/^[^"]*"/, "", header); sub(/".*$/, "", header)
    if (index(header, "/") == 0) next  # a header beside the file, or a generated one
    source = substr(file, 5)           # without "src/"
    from = layer_of(source); to = layer_of(header)
    if (from == "") { printf "%s:%s: the file has no row in %s\n", file, line, table; bad = 1; next }
    if (to == "") { printf "%s:%s: \"%s\" belongs to no row of %s\n", file, line, header, table; bad = 1; next }
    if (to == from || ((from, to) in allowed)) next
    printf "%s:%s: %s may not include %s (\"%s\")\n", file, line, from, to, header
    bad = 1
  }
  END { exit bad }
'
