// Marks a function whose loops go over pixels, doing the same work whatever
// values they hold: the fuzz build leaves it out of the fuzzer's coverage.
// Tracing each pixel's comparisons cost a fuzz target drawing a screen-sized
// text most of its time, and tells the fuzzer nothing of the reader it drives.
// The sanitizers still check every access.
#pragma once

#if defined(__clang__)
#define PIX_PIXEL_LOOP __attribute__((no_sanitize("coverage")))
#else
#define PIX_PIXEL_LOOP
#endif
