// The audio mixer: every sound channel is mixed here into one stereo stream at
// 44.1 kHz. Channel positions are counted from the frames the mixer actually
// consumed and, on a device, from when the device plays them, so a song clock
// read from them is exact.
//
// Clocks:
//  - device: SDL's audio callback pulls the mix (the normal case). Sounds are
//    read ahead by the mixer's feeder thread; the callback only mixes;
//  - pumped: no audio device (SDL's "dummy" driver, opening failed, or the
//    device was lost): the frame loop's `pump()` advances the mix by the wall
//    time since the last pump. A lost or missing device is named once on
//    standard error, and `pump()` tries to open one again every 1.5 s;
//  - manual: `setManualClock(true)`; nothing moves until `advance(frames)`.
//    Engine tests use it so positions and completions are deterministic.
// Completions ("soundComplete") are delivered on the main thread by `pump()`
// and `advance()`, never from the audio thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace displaykit {

class AudioSource;

// State shared between a SoundChannel (main thread) and its voice (mixer).
struct ChannelState {
    // The frame of the sound the device plays at `mixedAtNs` (steady clock),
    // followed by `runFrames` more in order; on the other clocks the frame
    // last consumed, with no run. Written together under `version` (odd while
    // written), by one writer at a time.
    std::atomic<uint32_t> version{0};
    std::atomic<int64_t> positionFrames{0};
    std::atomic<int64_t> runFrames{0};
    std::atomic<int64_t> mixedAtNs{0};
    std::atomic<float> volume{1.0f};  // as set; clamped to 0..1 when mixed
    std::atomic<float> pan{0.0f};     // as set; clamped to -1..1 when mixed
    std::atomic<float> leftPeak{0.0f};
    std::atomic<float> rightPeak{0.0f};
    std::atomic<bool> playing{false};

    // The frame of the sound being heard now: the position, moved on through
    // its run by the time since it was mixed. Any thread.
    int64_t playedFrames() const;
};

class Mixer {
public:
    static constexpr int SAMPLE_RATE = 44100;
    // The most channels that play at once; `Sound::play` returns null beyond it.
    static constexpr int MAX_CHANNELS = 64;
    // Frames mixed at a time under the manual and pumped clocks: each step's
    // positions and peaks are kept.
    static constexpr int BUFFER_FRAMES = 512;
    // Frames the device asks for per callback (about 46 ms): a loaded desktop
    // may wake the device's thread late by more than a 512-frame buffer lasts.
    static constexpr int DEVICE_BUFFER_FRAMES = 2048;

    enum class Clock { DEVICE, PUMPED, MANUAL };

    // Switches to the manual clock (true) or back to the device or pumped clock.
    static void setManualClock(bool manual);
    static bool isManualClock();
    static Clock clock();

    // Manual clock: mixes `frames` frames now and returns them (interleaved
    // stereo floats), then delivers the completions they caused. With another
    // clock it does nothing and returns an empty buffer.
    static std::vector<float> advance(int frames);

    // Called by the frame loop once per frame on the main thread: advances the
    // pumped clock by the wall time since the last call, then delivers pending
    // completions. Harmless under every clock.
    static void pump();

    // Delivers pending completions (main thread).
    static void deliverCompletions();

    // Number of voices playing now.
    static int activeChannels();
    // Stops every voice without completions (tests, shutdown).
    static void stopAll();

    // Starts a voice over `source` from `startFrame`, playing it `plays` times.
    // `onComplete` runs on the main thread when the last play ends (not after
    // `stopVoice`). Returns false when every channel is busy.
    static bool startVoice(std::shared_ptr<const AudioSource> source, int64_t startFrame, int plays,
                           std::shared_ptr<ChannelState> state, std::function<void()> onComplete);
    // Stops the voice of `state`, if any; its completion is not delivered.
    static void stopVoice(const std::shared_ptr<ChannelState>& state);

    // Milliseconds of a frame count, in whole milliseconds (truncated).
    static int framesToMs(int64_t frames) { return int(frames * 1000 / SAMPLE_RATE); }
    static int64_t msToFrames(double ms) { return ms <= 0 ? 0 : int64_t(ms * SAMPLE_RATE / 1000.0); }
};

}  // namespace displaykit
