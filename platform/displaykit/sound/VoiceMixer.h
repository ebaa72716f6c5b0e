// The voices the mixer plays. Each voice's sound is read ahead into a ring of
// its own, by a feeder thread or by the caller, so that mixing a device buffer
// only copies frames that are ready: no decoding, file access or allocation.
//
// Voices are placed on the mixer's timeline (MixerClock): each mix call mixes
// the next frames of it, and a voice starts at the timeline frame it was
// given, at any point of a buffer. A voice stays in step with the timeline,
// begun or not: frames it is late for (a gap the timeline passed over, a ring
// the feeder could not fill in time) are passed over, not played late, so no
// position steps back.
#pragma once
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace displaykit {

class AudioSource;
struct ChannelState;
class MixerClock;
class VoiceMixerImpl;

// Where on the timeline a voice starts.
struct VoiceStart {
    // The timeline frame the start frame is mixed at; one already mixed
    // means the next one mixed (a start that comes late is heard late), but
    // with `keepsStep`: the sound is then mixed from the frame due at the
    // next one, the frames it came late for passed over (a start placed
    // ahead, which opening and seeking its file may outlast).
    int64_t at = 0;
    // With `joins`: a start at a position that a playing voice had between
    // the timeline frames `heardFrom` and `heardTo` (what was heard when the
    // positions were read, and now) joins that voice: it is mixed from the
    // same timeline frame as that voice's frame, sample for sample. Positions
    // are whole milliseconds, so a start up to one below counts.
    bool joins = false;
    int64_t heardFrom = 0, heardTo = 0;
    bool keepsStep = false;
};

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
    // playing it `plays` times, at `when`; its first frames are read before
    // this returns. False when every voice is busy. Main thread.
    bool start(std::shared_ptr<const AudioSource> source, int64_t startFrame, int plays,
               std::shared_ptr<ChannelState> state, std::function<void()> onComplete,
               const VoiceStart& when = {});
    // Stops the playing voice of `state`, if any, without its completion:
    // its channel stops at once, and what it plays is mixed up to the
    // timeline frame `at` (at once when that was mixed already), so that a
    // voice stopped and one started at one frame hand over without a gap.
    void stop(const std::shared_ptr<ChannelState>& state, int64_t at = INT64_MIN);
    // Stops every voice, finished or not, without completions.
    void stopAll();
    // Voices playing now (a finished one no longer counts).
    int playing() const;

    // Mixes the next `frames` frames of the timeline into `out` (interleaved
    // stereo, clamped to -1..1), from `from` when given and ahead of the
    // frames mixed so far (the frames between are passed over), and returns
    // the first frame mixed. With `readNow` a voice whose ring holds too few
    // frames is read here first, so nothing is missed; without it (the device
    // callback) a voice short of frames plays what it has. Channel positions
    // follow the timeline as the clock says it is heard. Any thread.
    int64_t mix(float* out, int frames, bool readNow, std::optional<int64_t> from = std::nullopt);
    // The next frame of the timeline to mix.
    int64_t cursor() const;
    // The clock channel positions are read through.
    const std::shared_ptr<MixerClock>& clock() const;

    // Appends the completions of the voices that finished since the last call,
    // in the order they finished, and frees their voices. Main thread.
    void takeCompletions(std::vector<std::function<void()>>& into);

    // Runs the feeder thread (true) or leaves all reading to `mix` (false).
    void setFeeding(bool on);

private:
    std::unique_ptr<VoiceMixerImpl> impl_;
};

}  // namespace displaykit
