#!/usr/bin/env bash
# Sets up, builds and runs every test (under the sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# A compiler cache, when there is one, makes the next run's build short.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake --preset ci "${launcher[@]}"
cmake --build --preset ci
ctest --preset ci -j "$(nproc)"
