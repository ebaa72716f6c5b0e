// Marks a function whose loops go over pixels or sound frames, doing the same
// work whatever values they hold: the fuzz build leaves it out of the
// fuzzer's coverage. Tracing the comparisons of each pixel or frame took a
// fuzz target most of its time (a screen-wide text, a few seconds of sound),
// and tells the fuzzer nothing of the reader it drives. The sanitizers still
// check every access.
#pragma once

#if defined(__clang__)
#define PIX_UNCOVERED_LOOP __attribute__((no_sanitize("coverage")))
#else
#define PIX_UNCOVERED_LOOP
#endif
