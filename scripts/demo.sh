#!/usr/bin/env bash
# Builds only what the main job needs — the `xal` command and the libraries under it, in the
# release tree — and runs it: one trading day of documents through DocFunc. Extra arguments go to
# `xal demo` (--lang et, --date YYYY-MM-DD); XAL_DEMO_DB=path keeps the day's database in path;
# XAL_JOBS=N limits the build to N jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
  export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-ccache}"
fi
cmake --preset release >/dev/null
cmake --build --preset release --target xal ${XAL_JOBS:+-j "$XAL_JOBS"} >/dev/null
exec build/release/bin/xal demo "$@"
