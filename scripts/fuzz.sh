#!/usr/bin/env bash
# Fuzzes the game's readers with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a clang build of its own (build-fuzz/).
# Usage: scripts/fuzz.sh [target|all] [seconds per target, 60 by default]
# The targets are the files fuzz/<target>.cpp. Each run starts from the seeds
# in fuzz/corpus/<target>/ and the faulty inputs kept in fuzz/crashes/<target>/
# (so a fault that comes back stops the run at once); the inputs it finds
# interesting go to build-fuzz/corpus/<target>/, and a crash, a leak, a
# sanitizer report, an input taking longer than its target may (1 s; 3 s for
# ogg, whose every input is decoded whole, streamed, played and decoded by
# the reference, each in a few ways) or more memory (512 MB for png and ogg,
# 2 GB for the others) is written to
# fuzz/crashes/<target>/ and makes the script fail once every target has run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/setup.sh --fuzz

target=${1:-all}
seconds=${2:-60}
dir=build-fuzz
# Never more than three compile jobs: the sanitizer build is heavy.
jobs=${PIX_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 3 ] && jobs=3

if [ "$target" = "all" ]; then
  targets=()
  for f in fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
else
  if [ ! -f "fuzz/$target.cpp" ]; then
    echo "fuzz: no target $target (fuzz/$target.cpp)" >&2
    exit 2
  fi
  targets=("$target")
fi

if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DPIX_FUZZ=ON -DPIX_BUILD_TESTS=OFF \
    -DPIX_BUILD_BENCH=OFF -DPIX_BUILD_ASSETS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only"
fi
build_targets=()
for t in "${targets[@]}"; do build_targets+=("fuzz_$t"); done
cmake --build "$dir" -j "$jobs" --target "${build_targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
summary=()
failed=0
for t in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$t" "fuzz/crashes/$t" "fuzz/corpus/$t"
  log="$dir/fuzz-$t.log"
  echo "fuzz: $t for $seconds s"
  status=0
  # An image reader holds a 16384 × 16384 image at most, and a sound reader
  # bounds what it decodes: nothing either reads may take more than 512 MB.
  # The sanitizer's quarantine of freed memory is kept small for them, so that
  # the limit measures what the reader holds rather than what it let go of.
  rss=2048
  quarantine=256
  limit=1
  case "$t" in png|ogg) rss=512 quarantine=64 ;; esac
  # A few seconds of sound (its seeds' largest) take the ogg target about
  # 0.4 s the first time in a process and 0.15 s after, on an idle machine.
  [ "$t" = ogg ] && limit=3
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=$quarantine
  # Absolute paths: the targets work in a folder of their own.
  "$root/$dir/bin/fuzz_$t" -max_total_time="$seconds" -timeout="$limit" -rss_limit_mb="$rss" \
    -print_final_stats=1 -artifact_prefix="$root/fuzz/crashes/$t/" \
    "$root/$dir/corpus/$t" "$root/fuzz/corpus/$t" "$root/fuzz/crashes/$t" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  if [ "$status" -ne 0 ]; then
    failed=1
    summary+=("$t: FINDING (exit $status), see $log and fuzz/crashes/$t/")
    grep -E "ERROR|SUMMARY|fuzz:|Test unit written" "$log" | head -8 >&2 || true
  else
    summary+=("$t: ${runs:-?} runs, ${rate:-?} executions per second")
  fi
done
printf '%s\n' "${summary[@]}"
exit "$failed"
