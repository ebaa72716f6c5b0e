# Sourced by the start-up benchmarks after `set -euo pipefail`: how many runs
# ($1, 5 when not given) and the build (its folder $2, else ../build beside
# the benchmark) whose bin/ must hold the program and its generated assets.
runs=${1:-5}
build=$(cd "${2:-$(dirname "$0")/../build}" && pwd)
bin=$build/bin
[ -x "$bin/PixRhythm" ] && [ -f "$bin/manifest/default.json" ] || {
    echo "build PixRhythm and game_assets first" >&2
    exit 1
}
