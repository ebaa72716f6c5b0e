#include "displaykit/sound/MixerFeed.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "displaykit/sound/MixerClock.h"

namespace displaykit {

namespace mixer_feed_parts {
// What a device holds ahead of the frame heard is measured over windows this long.
constexpr int64_t LEAD_WINDOW_NS = 500 * MixerFeed::MS;
constexpr int MIX_STEP = 512;
}  // namespace mixer_feed_parts

using namespace mixer_feed_parts;

MixerFeed::MixerFeed(VoiceMixer& voices) : voices_(voices), scratch_(size_t(MIX_STEP) * 2) {}

void MixerFeed::deviceOpened(int64_t ns) {
    lastDeviceNs_.store(ns, std::memory_order_relaxed);
    opened_.store(true);
    rejoin_.store(true);
}

int64_t MixerFeed::deviceMix(float* out, int frames, int64_t ns, int64_t held, bool estimate, bool readNow) {
    MixerClock& clock = *voices_.clock();
    const int64_t last = lastDeviceNs_.exchange(ns, std::memory_order_relaxed);
    const bool rejoin = rejoin_.exchange(false) || ns - last > GAP_NS;
    std::optional<int64_t> from;
    if (rejoin && clock.running()) {
        const int64_t due = int64_t(std::floor(clock.heardAt(ns))) + held;
        if (due > voices_.cursor() + PASS_OVER_LEAST_FRAMES) from = due;
    }
    const int64_t first = voices_.mix(out, frames, readNow, from);
    if (estimate) clock.follow(double(first - held), ns, HOLDING_FOLLOW_SECONDS);
    // The most the device holds past the frame heard, over this window and
    // the last (a new device's from its first buffer).
    const int ahead = int(std::max<double>(0, double(first + frames) - clock.heardAt(ns)));
    if (opened_.exchange(false)) {
        windowMost_ = lastWindowMost_ = 0;
        windowStartNs_ = ns;
    }
    if (ns - windowStartNs_ > LEAD_WINDOW_NS) {
        lastWindowMost_ = windowMost_;
        windowMost_ = 0;
        windowStartNs_ = ns;
    }
    windowMost_ = std::max(windowMost_, ahead);
    lead_.store(std::max(windowMost_, lastWindowMost_), std::memory_order_relaxed);
    return first;
}

int64_t MixerFeed::room(int64_t ns, int64_t most) const {
    const MixerClock& clock = *voices_.clock();
    if (!clock.running()) return most;
    return std::max<int64_t>(0, int64_t(std::floor(clock.heardAt(ns))) + most - voices_.cursor());
}

void MixerFeed::deviceHeard(double frame, int64_t ns) {
    MixerClock& clock = *voices_.clock();
    // Far behind the clock: the server lost time (it was stopped, it fell
    // behind) and plays what it held. The clock keeps its pace and the
    // device's next frames pass over the gap, once; the song never crawls.
    if (clock.running() && frame < clock.heardAt(ns) - double(BEHIND_FRAMES)) {
        rejoin_.store(true);
        return;
    }
    clock.follow(frame, ns, PLAYED_FOLLOW_SECONDS);
}

void MixerFeed::pump(int64_t ns, bool deviceOn) {
    MixerClock& clock = *voices_.clock();
    const bool silent = !deviceOn || ns - lastDeviceNs_.load(std::memory_order_relaxed) > SILENT_NS;
    if (!silent) {
        pumping_ = false;
        heardAtFrame_ = int64_t(std::floor(clock.heardAt(ns)));
        return;
    }
    if (!pumping_) {
        // From the frame last heard, at the mixer's own rate.
        pumping_ = true;
        clock.runFrom(clock.heardAt(ns), ns);
    }
    // A device that comes back joins the clock again.
    rejoin_.store(true);
    const int64_t target = int64_t(std::floor(clock.heardAt(ns)));
    heardAtFrame_ = target;
    std::optional<int64_t> from;
    if (target - voices_.cursor() > CATCH_UP_FRAMES) from = target - CATCH_UP_FRAMES;
    while (voices_.cursor() < target) {
        const int n = int(std::min<int64_t>(target - voices_.cursor(), MIX_STEP));
        voices_.mix(scratch_.data(), n, true, from);
        from.reset();
    }
}

int64_t MixerFeed::leadFrames(bool deviceOn) const {
    if (!deviceOn || pumping_) return 0;
    return lead_.load(std::memory_order_relaxed) + LEAD_MARGIN_FRAMES;
}

int64_t MixerFeed::placement(int64_t ns, bool deviceOn, bool manual) {
    if (manual) return voices_.cursor();
    if (placedNs_ != INT64_MIN && ns - placedNs_ >= 0 && ns - placedNs_ < TOGETHER_NS) return placedFrame_;
    placedNs_ = ns;
    placedFrame_ = int64_t(std::floor(voices_.clock()->heardAt(ns))) + leadFrames(deviceOn);
    return placedFrame_;
}

VoiceStart MixerFeed::start(int64_t ns, bool deviceOn, bool manual, int64_t delayFrames) {
    VoiceStart when;
    when.at = placement(ns, deviceOn, manual);
    if (delayFrames > 0) {
        const int64_t heard = manual ? voices_.cursor() : int64_t(std::floor(voices_.clock()->heardAt(ns)));
        when.at = std::max(when.at, heard + delayFrames);
        when.keepsStep = true;
        return when;
    }
    when.joins = true;
    if (manual) {
        when.heardFrom = when.heardTo = voices_.cursor();
    } else {
        const int64_t heard = int64_t(std::floor(voices_.clock()->heardAt(ns)));
        // Positions were read this frame of the program, or, without a frame
        // loop, a moment ago.
        when.heardFrom = std::clamp(heardAtFrame_, heard - JOIN_WINDOW_FRAMES, heard);
        when.heardTo = heard;
    }
    return when;
}

}  // namespace displaykit
