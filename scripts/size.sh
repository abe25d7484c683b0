#!/usr/bin/env bash
# Prints, per folder, the lines of library code, the lines of its tests and their ratio.
# A line counts when it is neither blank nor only a comment ("//" lines and "/* ... */" blocks);
# headers, sources, SQL and grammar files are counted, generated build output is not.
set -euo pipefail
cd "$(dirname "$0")/.."

# Counts the code lines of every file given on standard input (one path per line).
count_lines() {
  local files
  files=$(cat)
  [ -z "$files" ] && { echo 0; return; }
  # shellcheck disable=SC2086
  awk '
    FNR == 1 { in_block = 0 }
    {
      line = $0
      # Comment markers inside literals are text: blank out character literals (so that a quote
      # character between single quotes opens nothing), then the contents of double-quoted strings
      # on the line, before looking for comments. Raw strings spanning lines are not handled.
      gsub("\047([^\047\\\\]|\\\\.)\047", "__", line)
      gsub(/"([^"\\]|\\.)*"/, "__", line)
      if (in_block) {
        if (index(line, "*/") == 0) next
        line = substr(line, index(line, "*/") + 2); in_block = 0
      }
      while (match(line, /\/\*/)) {
        rest = substr(line, RSTART + 2)
        if (index(rest, "*/") == 0) { line = substr(line, 1, RSTART - 1); in_block = 1; break }
        line = substr(line, 1, RSTART - 1) substr(rest, index(rest, "*/") + 2)
      }
      sub(/^[ \t]+/, "", line)
      if (line == "" || line ~ /^\/\// || line ~ /^--/) next
      n++
    }
    END { print n + 0 }' $files
}

sources_in() {
  [ -d "$1" ] || return 0
  find "$1" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.sql' -o -name '*.grm' \) | sort
}

folders=(runtime bridge collections layout server typelib grammar docfunc expr host apps tools)
total_code=0
total_test=0
printf '%-12s %8s %8s %7s\n' folder code tests ratio
for f in "${folders[@]}"; do
  code=$(sources_in "$f" | count_lines)
  [ "$f" = apps ] && code=$(sources_in apps | count_lines)
  test=$(sources_in "tests/$f" | count_lines)
  [ "$code" -eq 0 ] && [ "$test" -eq 0 ] && continue
  total_code=$((total_code + code))
  total_test=$((total_test + test))
  ratio=$(awk -v t="$test" -v c="$code" 'BEGIN { if (c > 0) printf "%.0f%%", 100 * t / c; else print "-" }')
  printf '%-12s %8d %8d %7s\n' "$f" "$code" "$test" "$ratio"
done
# Tests that belong to no single folder (shared fixtures, the layer checker's fixture tree).
other=$(find tests -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' \) | sort | count_lines)
if [ "$other" -gt 0 ]; then
  total_test=$((total_test + other))
  printf '%-12s %8s %8d\n' "(shared)" "" "$other"
fi
printf '%-12s %8d %8d %7s\n' total "$total_code" "$total_test" \
  "$(awk -v t="$total_test" -v c="$total_code" 'BEGIN { printf "%.0f%%", 100 * t / c }')"
