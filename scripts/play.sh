#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
# The program reads its asset manifests from ./manifest/ beside it.
cd build/bin
exec ./PixRhythm "$@"
