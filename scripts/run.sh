#!/usr/bin/env bash
# Sets up, builds and starts the desktop program on the sample key data.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release
cmake --build --preset release
exec build/release/bin/velmor5 "$@"
