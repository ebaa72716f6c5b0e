// The mixer's timeline: every frame the mixer mixes has a number on it, and
// this clock says which of them is being heard at a time on the steady clock.
// Channel positions are read through it, and sounds are placed on it.
//
// Three ways to run:
//  - exact (`setExact`): the frame mixed last is the one heard, and nothing
//    moves until the next is mixed (the manual clock);
//  - free (`runFrom`): the timeline moves on at the mixer's rate from a frame
//    heard at a time (no device, or one that has stopped asking for sound);
//  - led by a device (`follow`): the device says which frame it plays at a
//    time (a sound server's own count of the frames it has played, or what
//    an output holds ahead of the buffer it asks for), and the clock moves
//    towards it by changing its rate. It never steps back: a device behind
//    the clock slows it, down to half its pace; one far ahead is jumped to.
// Any thread may read or write.
#pragma once
#include <atomic>
#include <cstdint>

#include "displaykit/sound/InheritingMutex.h"
#include "displaykit/sound/SeqLock.h"

namespace displaykit {

class MixerClock {
public:
    // A device that says it plays this far past the clock (about 100 ms) is
    // jumped to rather than caught up with.
    static constexpr int64_t JUMP_FRAMES = 4410;
    // The clock runs at most this much faster than the mixer's rate to catch
    // up with a device (one that takes frames faster than the wall's pace).
    static constexpr double MOST_FASTER = 0.25;
    // And at most this much slower to let a device behind it catch up (a
    // server that took a new stream's first frames and holds them): the
    // song slows for a moment rather than stands still.
    static constexpr double MOST_SLOWER = 0.5;

    // The frame heard at `ns` (steady clock, ns), with its fraction.
    double heardAt(int64_t ns) const;
    // The frame heard now; never less than one read before, on any thread,
    // until the clock is set or run from another frame.
    double heardNowExact() const;
    int64_t heardNow() const;
    // Whether the clock runs by itself (not exact).
    bool running() const;

    void setExact(int64_t frame);
    // `frame` is heard at `ns`; the timeline moves on from it at the mixer's rate.
    void runFrom(double frame, int64_t ns);
    // A device plays `frame` at `ns`: the clock moves towards it over about
    // `seconds`, or jumps to it when it is far ahead.
    void follow(double frame, int64_t ns, double seconds);

private:
    void store(double frame, int64_t ns, double rate, bool exact);

    InheritingMutex writing_;  // the device's thread and the frame loop may both move it
    SeqLock lock_;
    std::atomic<double> frame_{0};
    std::atomic<int64_t> ns_{0};
    std::atomic<double> rate_{0};  // frames per second
    std::atomic<bool> exact_{true};
    // The most heard now read since the clock was set: reads on other threads
    // never go back by the fraction of a frame a change of rate may cost.
    mutable std::atomic<double> highest_{0};
};

}  // namespace displaykit
