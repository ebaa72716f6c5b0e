// Shared set-up of the benchmarks: the engine's start-up runs once per
// executable, with the trace silenced so that it does not disturb timings.
#pragma once
#include "PixStartup.h"
#include "PixTrace.h"

inline void startEngineStatics() {
    static bool started = [] {
        PixTrace::setSilent(true);
        PixStartup::run();
        return true;
    }();
    (void)started;
}
