#!/usr/bin/env bash
# Configures and builds the project into build/ (or build-asan/ with --sanitize).
# Usage: scripts/build.sh [--sanitize] [extra cmake targets...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

dir=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  shift
  dir=build-asan
  flags+=(-DPIX_SANITIZE=ON -DPIX_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi
jobs=${PIX_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "${flags[@]}"
fi
cmake --build "$dir" -j "$jobs" "$@"
