#!/usr/bin/env bash
# Builds the coverage preset (GCC --coverage), runs every test and writes an HTML report to
# build/coverage/report/index.html, then prints one line: lines and branches covered of the library
# code. Tests, benchmarks, fuzz targets and the command-line apps are not counted as covered code.
set -euo pipefail
cd "$(dirname "$0")/.."
XAL_WITH_GCOVR=1 scripts/deps.sh
cmake --preset coverage >/dev/null
cmake --build --preset coverage
find build/coverage -name '*.gcda' -delete
ctest --preset coverage -j2 >build/coverage/ctest.log 2>&1 || { tail -40 build/coverage/ctest.log; exit 1; }
mkdir -p build/coverage/report
# Branches the compiler adds for exception cleanup are not decisions of the code; leaving them out
# keeps the branch figure about the code's own conditions.
gcovr_args=(--root . --object-directory build/coverage
  --filter 'runtime/' --filter 'bridge/' --filter 'collections/' --filter 'layout/'
  --filter 'server/' --filter 'typelib/' --filter 'grammar/' --filter 'docfunc/' --filter 'expr/'
  --filter 'host/'
  --exclude-throw-branches --exclude-unreachable-branches)
gcovr "${gcovr_args[@]}" --html-details build/coverage/report/index.html >/dev/null
# The summary needs an output file of its own: gcovr replaces the file it writes, and as root
# "-o /dev/null" would turn the device into a plain file.
gcovr "${gcovr_args[@]}" --print-summary -o build/coverage/summary.txt | awk '
  /^lines:/    { sub(/^lines: */, ""); lines = $0 }
  /^branches:/ { sub(/^branches: */, ""); branches = $0 }
  END { print "coverage: lines " lines ", branches " branches }'
echo "report: build/coverage/report/index.html"
