// One playing instance of a Sound. The position is the mixer's count of the
// frames it consumed, in whole milliseconds; "soundComplete" is dispatched once
// on the main thread when the sound ends (never after `stop`).
#pragma once
#include <memory>
#include <string>

#include "displaykit/events/ListenerList.h"
#include "displaykit/sound/SoundTransform.h"

namespace displaykit {

struct ChannelState;

class SoundChannel {
public:
    static constexpr const char* SOUND_COMPLETE = "soundComplete";

    explicit SoundChannel(std::shared_ptr<ChannelState> state, SoundTransform transform);
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    // Whole milliseconds into the sound; monotonic while a play runs.
    int get_position() const;
    // Stops playback; no "soundComplete" follows.
    void stop();
    SoundTransform get_soundTransform() const { return transform_; }
    // Copies the transform's volume and pan into the channel.
    void set_soundTransform(const SoundTransform& transform);
    // Peak amplitude (0..1, after volume) of the last mixed buffer.
    double get_leftPeak() const;
    double get_rightPeak() const;
    bool isPlaying() const;

    int addEventListener(const std::string& type, ListenerList::Listener listener) {
        return listeners_.add(type, std::move(listener));
    }
    void removeEventListener(const std::string& type, int token) { listeners_.remove(type, token); }
    bool hasEventListener(const std::string& type) const { return listeners_.has(type); }

    // Called on the main thread by the mixer's completion delivery.
    void complete();

private:
    std::shared_ptr<ChannelState> state_;
    SoundTransform transform_;
    ListenerList listeners_;
    bool stopped_ = false;
    bool completed_ = false;
};

}  // namespace displaykit
