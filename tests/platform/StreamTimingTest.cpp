// The frame a sound server takes, counted from its coarse reports of its read
// index (simulated servers on simulated time).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "displaykit/sound/StreamTiming.h"

using displaykit::StreamTiming;

namespace {

constexpr int kTimingRate = 44100;
constexpr int64_t kTimingMs = 1'000'000;

// A server that takes frames at the rate (times `pace`) from `startNs`, but
// for a stall (stopped: it says nothing then), and says its read index in
// whole quanta.
struct TimedServer {
    int64_t quantum = 128;
    double pace = 1;
    int64_t startNs = 0;
    int64_t stallFromNs = -1, stallNs = 0;  // takes nothing for stallNs from stallFromNs
    bool answersInStall = false;  // a stall it says (a server that waits for its graph)

    double taken(int64_t ns) const {
        int64_t running = ns - startNs;
        if (stallFromNs >= 0 && ns > stallFromNs) running -= std::min(ns - stallFromNs, stallNs);
        return std::max<double>(0, double(running) * 1e-9 * kTimingRate * pace);
    }
    int64_t index(int64_t ns) const { return int64_t(taken(ns)) / quantum * quantum; }
    bool answers(int64_t ns) const {
        return answersInStall || stallFromNs < 0 || ns < stallFromNs || ns >= stallFromNs + stallNs;
    }
};

// Reports every `everyMs` at times that fall anywhere in a quantum (a
// sequence of its own, the same every run); the most the count is off by
// (ms) at probes between them from `checkFromMs` on.
double timingMostOffMs(const TimedServer& server, int64_t everyMs, int64_t checkFromMs, int64_t toMs) {
    StreamTiming timing(kTimingRate);
    uint32_t seed = 7;
    double most = 0;
    int64_t next = 0;
    for (int64_t ns = 0; ns < toMs * kTimingMs; ns += kTimingMs) {
        if (ns >= next && server.answers(ns)) {
            timing.report(server.index(ns), ns, true);
            seed = seed * 1664525u + 1013904223u;
            next = ns + everyMs * kTimingMs + int64_t(seed >> 8) % (3 * kTimingMs);
        }
        if (ns >= checkFromMs * kTimingMs)
            most = std::max(most, std::fabs(timing.takenAt(ns) - server.taken(ns)) * 1000 / kTimingRate);
    }
    return most;
}

}  // namespace

// The count keeps to the server from its first second on, however coarse its
// index: a report trails the frame taken by up to a quantum, the count by a
// small part of one. A stalled server is followed from its next report, and a
// server a little slower than the steady clock is kept to; a new stream's
// first frames taken ahead of the rest are forgotten.
TEST(StreamTiming, CountsTheFrameTakenFromCoarseReportsThroughStallsAndDrift) {
    const struct {
        const char* name;
        TimedServer server;
        int64_t everyMs, checkFromMs;
        double mostMs;
    } cases[] = {
        {"quanta of 128 frames, ten reports a second", {128}, 100, 1000, 1.2},
        {"quanta of 1024 frames, ten reports a second", {1024}, 100, 1000, 6.0},
        {"quanta of 128 frames, four reports a second", {128}, 250, 1000, 2.5},
        {"a stall of 150 ms at 2 s, followed from the report after it", {128, 1, 0, 2000 * kTimingMs, 150 * kTimingMs},
         100, 2300, 2.9},
        {"a server 0.1 % slower than the clock", {128, 0.999}, 100, 1000, 1.5},
        {"a new stream whose first 50 ms ran 9 ms ahead", {128, 1, 0, 50 * kTimingMs, 9 * kTimingMs, true}, 100, 700,
         2.0},
    };
    for (const auto& c : cases) EXPECT_LE(timingMostOffMs(c.server, c.everyMs, c.checkFromMs, 6000), c.mostMs) << c.name;
}

// Nothing is known before a report that plays; a report that does not play
// (a server that has run dry, or has not begun) forgets the count, and the
// next one starts it from itself.
TEST(StreamTiming, AReportThatDoesNotPlayStartsTheCountAgain) {
    StreamTiming timing(kTimingRate);
    EXPECT_FALSE(timing.known());
    timing.report(0, 0, false);
    EXPECT_FALSE(timing.known());
    timing.report(4410, 200 * kTimingMs, true);  // 100 ms taken by 200 ms: began at 100 ms
    ASSERT_TRUE(timing.known());
    EXPECT_NEAR(timing.takenAt(300 * kTimingMs), 8820, 1);
    timing.report(8820, 400 * kTimingMs, false);
    EXPECT_FALSE(timing.known());
    timing.report(8820 + 441, 600 * kTimingMs, true);  // went on from there 10 ms before
    EXPECT_NEAR(timing.takenAt(700 * kTimingMs), 8820 + 441 + 4410, 1);
}

// The step of an index that moves in quanta is the quantum of the kept
// reports, and follows the graph's change of it; an index that moves by any
// amount has a step of a frame. A few reports (a new stream's first) may all
// have moved by some quanta: no step is said from them.
TEST(StreamTiming, TheStepIsTheQuantumTheIndexMovesIn) {
    {
        StreamTiming timing(kTimingRate);
        timing.report(4480, 100 * kTimingMs, true);
        timing.report(8960, 200 * kTimingMs, true);
        EXPECT_EQ(timing.step(), 0) << "from two reports";
    }
    const struct {
        const char* name;
        int64_t quantumFrom, quantumTo;  // the quantum before 2 s and from then
        int64_t step;
    } cases[] = {
        {"128 frames", 128, 128, 128},
        {"512 frames, then 128", 512, 128, 128},
        {"any amount", 1, 1, 1},
    };
    for (const auto& c : cases) {
        StreamTiming timing(kTimingRate);
        for (int64_t ms = 100; ms <= 3000; ms += 101) {
            const int64_t quantum = ms < 2000 ? c.quantumFrom : c.quantumTo;
            timing.report(ms * kTimingRate / 1000 / quantum * quantum, ms * kTimingMs, true);
        }
        EXPECT_EQ(timing.step(), c.step) << c.name;
    }
}
