// The mixer's timeline: every frame the mixer mixes has a number on it, and
// this clock says which of them is being heard at a time on the steady clock.
// Channel positions are read through it, and sounds are placed on it.
//
// Three ways to run:
//  - exact (`setExact`): the frame mixed last is the one heard, and nothing
//    moves until the next is mixed (the manual clock);
//  - free (`runFrom`): the timeline moves on at the mixer's rate from a frame
//    heard at a time (no device, or one that has stopped asking for sound);
//  - led by a device: each buffer the device asks for (`deviceAsks`,
//    `deviceMixed`) is taken to be heard from the time it is asked for. The
//    clock follows the device's pace by changing its rate a little, so it
//    never steps back or jumps; a device that comes back after a gap, or one
//    that has fallen behind, is moved forward to the clock, and one that runs
//    far ahead waits for it.
// Any thread may read or write.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "displaykit/sound/SeqLock.h"

namespace displaykit {

class MixerClock {
public:
    // A device this far behind the clock (a gap in its requests, a restart)
    // jumps forward to it: about 30 ms.
    static constexpr int64_t BEHIND_FRAMES = 1323;
    // A device that asks for frames this far ahead of the frame heard (a
    // server catching up after a stop) gets silence until the clock reaches
    // them: the timeline moves at the clock's pace, never at the device's
    // bursts (about 46 ms: past a buffer, the lead and the server's own).
    static constexpr int64_t AHEAD_FRAMES = 2048;

    // The frame heard at `ns` (steady clock, ns), with its fraction.
    double heardAt(int64_t ns) const;
    // The whole frame heard now.
    int64_t heardNow() const;
    // Whether the clock runs by itself (not exact).
    bool running() const;

    void setExact(int64_t frame);
    // `frame` is heard at `ns`; the timeline moves on from it at the mixer's rate.
    void runFrom(double frame, int64_t ns);

    // A device asks at `ns` for the frames that follow `cursor`, the next
    // frame to mix. Returns the frame to mix them from instead, when the
    // device must jump forward to the clock (`first`: the first buffer of a
    // device just opened, which always joins the clock).
    std::optional<int64_t> deviceAsks(int64_t cursor, int64_t ns, bool first) const;
    // Whether a device asking at `ns` for the frames after `cursor` is so far
    // ahead of the clock that it gets silence instead.
    bool deviceTooFarAhead(int64_t cursor, int64_t ns) const;
    // The device's buffer asked for at `ns` starts at `frame`.
    void deviceMixed(int64_t frame, int64_t ns);

private:
    void store(double frame, int64_t ns, double rate);

    std::mutex writing_;  // the device's thread and the frame loop may both move it
    SeqLock lock_;
    std::atomic<double> frame_{0};
    std::atomic<int64_t> ns_{0};
    std::atomic<double> rate_{0};  // frames per second; 0 when exact
};

}  // namespace displaykit
