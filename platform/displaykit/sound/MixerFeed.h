// The rules between the mixer's timeline, the device that takes its frames
// and the frame loop, with every time given (steady clock, ns), so that they
// run the same on a device's thread and under a test's simulated device.
//
//  - A device takes the frames that follow those it took: the timeline is
//    what it consumes, however unevenly it asks. Only a real gap (a device
//    just opened, one back after the frame loop mixed in its place, or one
//    that asked for nothing for GAP_NS) is passed over, once: its next frame
//    is the one the clock has reached plus what it holds.
//  - The clock follows the frame the device says it plays: a sound server's
//    own count (`deviceHeard`), or, for a device that says nothing, the frame
//    before what it holds ahead of the buffer it asks for.
//  - While no device takes frames (none, or none asked for SILENT_NS) the
//    frame loop mixes up to the frame heard, at the wall clock's pace, from
//    the frame last heard, catching up at most CATCH_UP_FRAMES of a stall.
//  - Starts and stops are placed past the frame heard by what the device
//    holds ahead of it at most (measured at each buffer) and a margin, so a
//    sound is heard the same time after its `play`; those asked for within
//    TOGETHER_NS share one frame.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "displaykit/sound/VoiceMixer.h"

namespace displaykit {

class MixerFeed {
public:
    static constexpr int64_t MS = 1'000'000;
    static constexpr int64_t SILENT_NS = 250 * MS;
    static constexpr int64_t GAP_NS = 80 * MS;
    // Less than this behind the clock after a gap (about 10 ms) is not passed
    // over: the clock takes it up. A server that asks seldom (a player's long
    // latency) is never cut by what its timing is off by.
    static constexpr int64_t PASS_OVER_LEAST_FRAMES = 441;
    static constexpr int64_t TOGETHER_NS = 2 * MS;
    static constexpr int64_t CATCH_UP_FRAMES = 2 * 44100;
    // How long before a start its position may have been read: a frame of the
    // program on a machine busy enough to take a second over one.
    static constexpr int64_t JOIN_WINDOW_FRAMES = 44100;
    // Past what the device holds, room for a device that asks a little late.
    static constexpr int LEAD_MARGIN_FRAMES = 64;
    // How long the clock takes to make up a difference from a device that
    // says only what it holds (its requests come unevenly), and from one that
    // counts what it played.
    static constexpr double HOLDING_FOLLOW_SECONDS = 0.5;
    static constexpr double PLAYED_FOLLOW_SECONDS = 0.05;

    explicit MixerFeed(VoiceMixer& voices);

    // The device's thread. A device was opened at `ns`: its first buffer
    // joins the clock.
    void deviceOpened(int64_t ns);
    // Mixes the device's next `frames` frames into `out` at `ns`; `held` is
    // what it holds before them. With `estimate` the clock is led by what it
    // holds; else by `deviceHeard`. With `readNow` a voice short of frames is
    // read first (a test's device, as if the feeder always kept up). Returns
    // the timeline frame of the first.
    int64_t deviceMix(float* out, int frames, int64_t ns, int64_t held, bool estimate, bool readNow = false);
    // The device played timeline frame `frame` at `ns`.
    void deviceHeard(double frame, int64_t ns);
    int64_t lastDeviceNs() const { return lastDeviceNs_.load(std::memory_order_relaxed); }

    // The frame loop (main thread): with no device taking frames, mixes up to
    // the frame heard at `ns`; notes the frame heard as this frame of the
    // program begins.
    void pump(int64_t ns, bool deviceOn);
    // The frame loop mixes in the device's place.
    bool pumping() const { return pumping_; }
    // What a start or stop asked for at `ns` is placed past the frame heard.
    int64_t leadFrames(bool deviceOn) const;
    // Where a start or a stop asked for at `ns` is placed on the timeline
    // (`manual`: at the frames mixed). Main thread.
    int64_t placement(int64_t ns, bool deviceOn, bool manual);
    // A start at `ns`: its placement, `delayFrames` after the frame heard if
    // that is later, and the positions it may join (none when delayed).
    VoiceStart start(int64_t ns, bool deviceOn, bool manual, int64_t delayFrames);

private:
    VoiceMixer& voices_;
    std::vector<float> scratch_;
    // The device's side.
    std::atomic<int64_t> lastDeviceNs_{0};
    std::atomic<bool> rejoin_{true};
    std::atomic<bool> opened_{true};
    std::atomic<int> lead_{0};
    // The device's thread alone.
    int64_t windowStartNs_ = 0;
    int windowMost_ = 0, lastWindowMost_ = 0;
    // The frame loop's side.
    bool pumping_ = false;
    int64_t heardAtFrame_ = 0;
    int64_t placedFrame_ = 0, placedNs_ = INT64_MIN;
};

}  // namespace displaykit
