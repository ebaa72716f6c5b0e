// The voices the mixer plays. Each voice's sound is read ahead into a ring of
// its own, by a feeder thread or by the caller, so that mixing a device buffer
// only copies frames that are ready: no decoding, file access or allocation.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace displaykit {

class AudioSource;
struct ChannelState;
class VoiceMixerImpl;

class VoiceMixer {
public:
    // Frames each voice holds read ahead (about 372 ms at the mixer's rate):
    // the feeder may wait that long for a core on a loaded machine.
    static constexpr int RING_FRAMES = 16384;
    static constexpr int MAX_VOICES = 64;

    VoiceMixer();
    ~VoiceMixer();
    VoiceMixer(const VoiceMixer&) = delete;
    VoiceMixer& operator=(const VoiceMixer&) = delete;

    // Starts a voice over `source` from `startFrame` (clamped to its length),
    // playing it `plays` times; its first frames are read before this returns.
    // False when every voice is busy. Main thread.
    bool start(std::shared_ptr<const AudioSource> source, int64_t startFrame, int plays,
               std::shared_ptr<ChannelState> state, std::function<void()> onComplete);
    // Stops the playing voice of `state`, if any, without its completion.
    void stop(const std::shared_ptr<ChannelState>& state);
    // Stops every voice, finished or not, without completions.
    void stopAll();
    // Voices playing now (a finished one no longer counts).
    int playing() const;

    // Mixes `frames` frames of every voice into `out` (interleaved stereo,
    // clamped to -1..1) and consumes them. With `readNow` a voice whose ring
    // holds too few frames is read here first, so nothing is missed; without
    // it (the device callback) a voice short of frames plays what it has and
    // its position waits. `deviceTimeNs` (steady clock) is when the device
    // starts playing the buffer: channel positions then move on from the
    // buffer's first frame as the device plays it. Without it the positions
    // are the frames consumed, exactly. Any thread; one caller at a time.
    void mix(float* out, int frames, bool readNow, std::optional<int64_t> deviceTimeNs);

    // Appends the completions of the voices that finished since the last call,
    // in the order they finished, and frees their voices. Main thread.
    void takeCompletions(std::vector<std::function<void()>>& into);

    // Runs the feeder thread (true) or leaves all reading to `mix` (false).
    void setFeeding(bool on);

private:
    std::unique_ptr<VoiceMixerImpl> impl_;
};

}  // namespace displaykit
