#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize the tests run under
# AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/. With
# --thread the programs of the tests that run threads beside the main one
# (the platform's, the graphics', the menus', the play state's and the
# end-to-end run of the game) are built with clang and ThreadSanitizer in
# build-tsan/ and run; any data race fails them. Races reported inside the GL
# driver's own threads, with no frame of ours, and inside PulseAudio's client
# libraries are suppressed (scripts/tsan-suppressions.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${PIX_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ "${1:-}" = "--thread" ]; then
  shift
  # clang and its sanitizer runtime, as the fuzz build has them.
  bash scripts/setup.sh --fuzz
  dir=build-tsan
  if [ ! -f "$dir/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DPIX_THREAD_SANITIZE=ON -DPIX_BUILD_BENCH=OFF \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1"
  fi
  # The sanitizer build is heavy: never more than four compile jobs.
  [ "$jobs" -gt 4 ] && jobs=4
  cmake --build "$dir" -j "$jobs" --target test_platform test_engine_graphics test_game_menus test_game_play \
    test_game_e2e "$@"
  export TSAN_OPTIONS="suppressions=$root/scripts/tsan-suppressions.txt second_deadlock_stack=1 history_size=4"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" -R '^(platform|engine_graphics|game_menus|game_play)$|^game_e2e\.'
  exit
fi
dir=build
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  # The leak checker's own thread sometimes crashed at exit reading the
  # dynamic TLS of the GL driver's modules, which it tracks through
  # __tls_get_addr; none of our libraries is loaded with dlopen, so their TLS
  # is static and still scanned.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
  # Allocations PulseAudio's client library keeps when a sound server dies
  # (scripts/lsan-suppressions.txt).
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
bash scripts/build.sh "$@"
# The runs through real sound servers time what is heard against the program's
# frames, with busy processes of their own on the program's two cores: they run
# first, one at a time and with no other test beside them; the rest follow side
# by side. A failure in either fails the run; nothing is run again.
status=0
ctest --test-dir "$dir" --output-on-failure -R '^game_e2e\.SoundServers/' || status=1
ctest --test-dir "$dir" --output-on-failure -j "$jobs" -E '^game_e2e\.SoundServers/' || status=1
exit $status
