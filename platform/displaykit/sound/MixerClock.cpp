#include "displaykit/sound/MixerClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace displaykit {

namespace mixer_clock_parts {

constexpr double RATE = 44100.0;
// The clock makes up a difference from the device's pace over about half a
// second, changing its rate by at most 2 %: a late or early buffer (a busy
// machine) moves the song's position by a fraction of a millisecond.
constexpr double FOLLOW_SECONDS = 0.5;
constexpr double MOST_CHANGE = 0.02;

int64_t clockNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace mixer_clock_parts

using namespace mixer_clock_parts;

void MixerClock::store(double frame, int64_t ns, double rate) {
    std::lock_guard<std::mutex> g(writing_);
    lock_.write([&] {
        frame_.store(frame, std::memory_order_relaxed);
        ns_.store(ns, std::memory_order_relaxed);
        rate_.store(rate, std::memory_order_relaxed);
    });
}

double MixerClock::heardAt(int64_t ns) const {
    double frame = 0, rate = 0;
    int64_t at = 0;
    lock_.read([&] {
        frame = frame_.load(std::memory_order_relaxed);
        at = ns_.load(std::memory_order_relaxed);
        rate = rate_.load(std::memory_order_relaxed);
    });
    if (rate == 0) return frame;
    return frame + double(ns - at) * 1e-9 * rate;
}

int64_t MixerClock::heardNow() const { return int64_t(std::floor(heardAt(clockNowNs()))); }

bool MixerClock::running() const { return rate_.load(std::memory_order_relaxed) != 0; }

void MixerClock::setExact(int64_t frame) { store(double(frame), 0, 0); }

void MixerClock::runFrom(double frame, int64_t ns) { store(frame, ns, RATE); }

std::optional<int64_t> MixerClock::deviceAsks(int64_t cursor, int64_t ns, bool first) const {
    const double heard = heardAt(ns);
    if (!running()) return std::nullopt;
    if ((first || heard - double(cursor) > double(BEHIND_FRAMES)) && heard > double(cursor))
        return int64_t(std::llround(heard));
    return std::nullopt;
}

bool MixerClock::deviceTooFarAhead(int64_t cursor, int64_t ns) const {
    return running() && double(cursor) - heardAt(ns) > double(AHEAD_FRAMES);
}

void MixerClock::deviceMixed(int64_t frame, int64_t ns) {
    double heard = heardAt(ns);
    if (!running()) {
        runFrom(double(frame), ns);
        return;
    }
    const double ahead = double(frame) - heard;
    const double change = std::clamp(ahead / (RATE * FOLLOW_SECONDS), -MOST_CHANGE, MOST_CHANGE);
    store(heard, ns, RATE * (1 + change));
}

}  // namespace displaykit
