// The audio mixer: every sound channel is mixed here into one stereo stream at
// 44.1 kHz. Frames are mixed along one timeline (MixerClock), whose clock says
// which frame is heard when; channel positions are read through it, so a song
// clock read from them is the frame leaving the output now.
//
// Clocks:
//  - device: an output takes the mix. Through a PulseAudio server (PipeWire's
//    PulseAudio interface too) the program's own stream (PulseOutput), whose
//    timing says which frame the server plays, whatever latency it settles
//    on; through a PipeWire server with no PulseAudio interface, or with
//    SDL_AUDIODRIVER=pipewire, the program's own PipeWire stream
//    (PipeWireOutput), whose graph says its delay to the device at every
//    cycle; through any other of SDL's drivers (SDL_AUDIODRIVER naming one,
//    or no server) SDL's device, which says only what it holds. Sounds are read
//    ahead by the mixer's feeder thread; the output's thread only mixes. The
//    output is opened, watched, closed and opened again on a thread of the
//    mixer's own, never from the frame loop;
//  - pumped: no output (SDL's "dummy" driver, opening failed, the output was
//    lost, or it has stopped asking for sound): the frame loop's `pump()`
//    mixes up to the frame the timeline has reached, moving on at the wall
//    clock's pace. A lost or missing output is named once on standard error,
//    and one is looked for again every 1.5 s (a sound server first);
//  - manual: `setManualClock(true)`; nothing moves until `advance(frames)`.
//    Engine tests use it so positions and completions are deterministic.
// The rules between the timeline, the output and the frame loop are
// MixerFeed's. A sound is placed on the timeline where it is heard a fixed
// time after its `play` (what the output holds and a little more), whatever
// part of a buffer the output plays, or at a time asked for; one started at
// the position of a playing voice joins that voice's frames sample for sample
// (a song's vocals started at its instrumental's time).
// Completions ("soundComplete") are delivered on the main thread by `pump()`
// and `advance()`, never from the audio thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "displaykit/sound/SeqLock.h"

namespace displaykit {

class AudioSource;
class MixerClock;

// State shared between a SoundChannel (main thread) and its voice (mixer).
struct ChannelState {
    // The frame of the sound heard at timeline frame `atFrame`, followed in
    // order by `runFrames` more, or, when `runFrames` is negative, by every
    // frame up to `endFrame` (a voice that plays on: the position moves on
    // with the timeline even while no buffer is mixed). Written together
    // under `lock`, by one writer at a time.
    SeqLock lock;
    std::atomic<int64_t> positionFrames{0};
    std::atomic<int64_t> atFrame{0};
    std::atomic<int64_t> runFrames{0};
    std::atomic<int64_t> endFrame{0};
    // The voice's first frame: before `atFrame` the frames heard are those
    // before `positionFrames`, back to this one.
    std::atomic<int64_t> firstFrame{0};
    std::atomic<float> volume{1.0f};  // as set; clamped to 0..1 when mixed
    std::atomic<float> pan{0.0f};     // as set; clamped to -1..1 when mixed
    std::atomic<float> leftPeak{0.0f};
    std::atomic<float> rightPeak{0.0f};
    std::atomic<bool> playing{false};
    // The timeline's clock, set before the voice plays.
    std::shared_ptr<const MixerClock> clock;
    // Where a stop leaves the sound's frame, for the sound the channel plays.
    std::shared_ptr<std::atomic<int64_t>> stoppedAt;

    // The frame of the sound heard at a frame of the timeline. Any thread.
    int64_t framesAt(double timelineFrame) const;
    // The frame of the sound being heard now.
    int64_t playedFrames() const;
    // Writes the position (the voice's one writer).
    void storePosition(int64_t frame, int64_t at, int64_t run, int64_t end);
};

class Mixer {
public:
    static constexpr int SAMPLE_RATE = 44100;
    // The most channels that play at once; `Sound::play` returns null beyond it.
    static constexpr int MAX_CHANNELS = 64;
    // Frames mixed at a time under the manual and pumped clocks: each step's
    // positions and peaks are kept.
    static constexpr int BUFFER_FRAMES = 512;
    // Frames SDL's device asks for per callback (about 6 ms). The callback
    // only copies what the feeder read ahead.
    static constexpr int DEVICE_BUFFER_FRAMES = 256;

    enum class Clock { DEVICE, PUMPED, MANUAL };

    // Switches to the manual clock (true) or back to the device or pumped clock.
    static void setManualClock(bool manual);
    static bool isManualClock();
    static Clock clock();

    // Manual clock: mixes `frames` frames now and returns them (interleaved
    // stereo floats), then delivers the completions they caused. With another
    // clock it does nothing and returns an empty buffer.
    static std::vector<float> advance(int frames);

    // Called by the frame loop once per frame on the main thread: mixes up to
    // the frame heard when no device plays, then delivers pending
    // completions. It never waits on the device. Harmless under every clock.
    static void pump();

    // Delivers pending completions (main thread).
    static void deliverCompletions();

    // How far past the frame heard a sound started now is placed: the most
    // the output holds ahead of it and a margin, or 0 without an output.
    static int startLeadFrames();
    // The timeline frame heard now, with its fraction, that a start asked for
    // now is placed from (under the manual clock the frames mixed so far): a
    // sound started `delayFrames` after it is heard when this has moved on by
    // as many, whatever the wall clock did. Unlike a channel's position it
    // may go back by a fraction of a frame when the clock's rate changes.
    static double heardFrame();

    // Number of voices playing now.
    static int activeChannels();
    // Stops every voice without completions (tests, shutdown).
    static void stopAll();

    // Starts a voice over `source` from `startFrame`, playing it `plays` times,
    // heard as soon as a start can be or, with `delayFrames`, that long after
    // the frame heard now (at once when that is sooner). `onComplete` runs on
    // the main thread when the last play ends (not after `stopVoice`).
    // Returns false when every channel is busy.
    static bool startVoice(std::shared_ptr<const AudioSource> source, int64_t startFrame, int plays,
                           std::shared_ptr<ChannelState> state, std::function<void()> onComplete,
                           int64_t delayFrames = 0);
    // Stops the voice of `state`, if any; its completion is not delivered.
    static void stopVoice(const std::shared_ptr<ChannelState>& state);

    // Milliseconds of a frame count, in whole milliseconds (truncated).
    static int framesToMs(int64_t frames) { return int(frames * 1000 / SAMPLE_RATE); }
    static int64_t msToFrames(double ms) { return ms <= 0 ? 0 : int64_t(ms * SAMPLE_RATE / 1000.0); }
};

}  // namespace displaykit
