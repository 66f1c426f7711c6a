#!/usr/bin/env bash
# Sets up, builds and runs every test (under the sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset ci
cmake --build --preset ci
ctest --preset ci -j "$(nproc)"
