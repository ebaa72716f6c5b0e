/*
 * Keeps the timeline as one straight line: a frame, the time it is heard and a rate, from which
 * the frame at another time is worked out. Setters take `writing_` and replace the line whole
 * through `lock_`, so a reader never mixes two of them. `highest_` stands apart and holds back
 * only reads of now.
 */
#include "displaykit/sound/MixerClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

namespace displaykit {

namespace mixer_clock_parts {

constexpr double RATE = 44100.0;

int64_t clockNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace mixer_clock_parts

using namespace mixer_clock_parts;

void MixerClock::store(double frame, int64_t ns, double rate, bool exact) {
    lock_.write([&] {
        frame_.store(frame, std::memory_order_relaxed);
        ns_.store(ns, std::memory_order_relaxed);
        rate_.store(rate, std::memory_order_relaxed);
        exact_.store(exact, std::memory_order_relaxed);
    });
}

double MixerClock::heardAt(int64_t ns) const {
    double frame = 0, rate = 0;
    int64_t at = 0;
    bool exact = true;
    lock_.read([&] {
        frame = frame_.load(std::memory_order_relaxed);
        at = ns_.load(std::memory_order_relaxed);
        rate = rate_.load(std::memory_order_relaxed);
        exact = exact_.load(std::memory_order_relaxed);
    });
    // An exact clock is stored with 0 for time and rate, so neither may be used.
    if (exact) return frame;
    return frame + double(ns - at) * 1e-9 * rate;
}

double MixerClock::heardNowExact() const {
    const double now = heardAt(clockNowNs());
    double seen = highest_.load(std::memory_order_relaxed);
    // A failed exchange reloads `seen`, so the loop ends once another thread has stored as much or
    // more.
    while (now > seen && !highest_.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
    return std::max(now, seen);
}

int64_t MixerClock::heardNow() const { return int64_t(std::floor(heardNowExact())); }

bool MixerClock::running() const { return !exact_.load(std::memory_order_relaxed); }

void MixerClock::setExact(int64_t frame) {
    std::lock_guard<InheritingMutex> g(writing_);
    store(double(frame), 0, 0, true);
    highest_.store(double(frame), std::memory_order_relaxed);
}

void MixerClock::runFrom(double frame, int64_t ns) {
    std::lock_guard<InheritingMutex> g(writing_);
    store(frame, ns, RATE, false);
    // Run on from where it was heard (the frame loop in a device's place):
    // what was read stays the least. Moved elsewhere: from there.
    const double seen = highest_.load(std::memory_order_relaxed);
    // With 1000 seen, a start from 999 keeps 1000 as the least; one from 997 lowers it.
    if (frame > seen || frame < seen - 2) highest_.store(frame, std::memory_order_relaxed);
}

void MixerClock::follow(double frame, int64_t ns, double seconds) {
    std::lock_guard<InheritingMutex> g(writing_);
    if (!running()) {
        store(frame, ns, RATE, false);
        highest_.store(frame, std::memory_order_relaxed);
        return;
    }
    const double heard = heardAt(ns);
    const double ahead = frame - heard;
    if (ahead > double(JUMP_FRAMES)) {
        store(frame, ns, RATE, false);
        return;
    }
    // 441 frames ahead over 0.05 s gives 441 / 2205 = 0.2, a rate of 52920; 2205 ahead would give
    // 1 and is held to 0.25.
    const double change = std::clamp(ahead / (RATE * std::max(seconds, 1e-3)), -MOST_SLOWER, MOST_FASTER);
    // Starts at the clock's own frame, not the device's, so only the rate changes at `ns`.
    store(heard, ns, RATE * (1 + change), false);
}

}  // namespace displaykit
