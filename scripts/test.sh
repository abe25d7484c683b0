#!/usr/bin/env bash
# Builds and runs every test. Optional argument: the preset (release by default; asan builds with
# AddressSanitizer and UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
scripts/deps.sh
# Under CI a warning is an error; elsewhere the build only shows it.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake --preset "$preset" -DXAL_WERROR=$werror >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j2
