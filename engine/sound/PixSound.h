// One playable sound: a music track, a vocal track or an effect. It holds the
// loaded platform sound, the channel while it plays and the transform that
// carries volume and pan to the channel, and adds layered volume (its own, its
// group's, the master volume and mute, a distance factor), looping from a loop
// point, an end time, pause and resume at a remembered position, fades,
// pausing on focus loss and a completion callback.
//
// `time` is read from the channel at each read while the sound plays: the
// position heard at that moment, not a copy from the sound's last update.
//
// A new sound does not exist until it is loaded. Sounds usually come from the
// sound front end (PixG::sound), which updates, pauses and destroys them.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "PixBasic.h"
#include "PixCallback.h"
#include "SoundSource.h"
#include "displaykit/sound/SoundTransform.h"

class PixObject;
class PixSoundGroup;
class PixTween;
namespace displaykit {
class Sound;
class SoundChannel;
}  // namespace displaykit

class PixSound : public PixBasic {
    PIX_CLASS(PixSound)
public:
    using Ptr = std::shared_ptr<PixSound>;
    using Callback = PixCallback<void()>;
    // Called with the fade's tween when it completes.
    using FadeCallback = PixCallback<void(std::shared_ptr<PixTween>)>;

    // Position of the sound, for proximity.
    double x = 0;
    double y = 0;
    // Survives the front end's destroy on a state switch; kept by reset.
    bool persist = false;
    // Song name and artist from a stream's tags.
    std::optional<std::string> name;
    std::optional<std::string> artist;
    // Peaks of the channel divided by the applied volume, and their mean.
    double amplitude = 0;
    double amplitudeLeft = 0;
    double amplitudeRight = 0;
    // A completed (not looped) or stopped sound is reset, which makes it recyclable.
    bool autoDestroy = false;
    Callback onComplete;
    // The volume group; written through set_group and kept by reset. The group
    // holds its members; the sound only refers back to it.
    std::weak_ptr<PixSoundGroup> group;
    // On completion, play again from loopTime.
    bool looped = false;
    double loopTime = 0;
    // Where playback stops as if completed; none plays to the end.
    std::optional<double> endTime = 0.0;
    // The running fade; kept by reset.
    std::shared_ptr<PixTween> fadeTween;

    std::shared_ptr<displaykit::Sound> _sound;
    // Present only while playing.
    std::shared_ptr<displaykit::SoundChannel> _channel;
    // Absent only after destroy, until the next reset or load.
    std::optional<displaykit::SoundTransform> _transform = displaykit::SoundTransform();
    // Not playing, with _time holding the position to continue from.
    bool _paused = false;
    double _volume = 1;
    double _time = 0;
    double _length = 0;
    // Distance factor of proximity.
    double _volumeAdjust = 1;
    std::weak_ptr<PixObject> _target;
    double _radius = 0;
    bool _proximityPan = false;
    // Was paused before the window lost focus.
    bool _alreadyPaused = false;

    PixSound() = default;
    ~PixSound() override;
    // The constructor's body: a reset.
    void init();

    Ptr loadEmbedded(const SoundSource& embeddedSound, bool Looped = false, bool AutoDestroy = false,
                     Callback OnComplete = nullptr);
    Ptr loadStream(const std::string& soundURL, bool Looped = false, bool AutoDestroy = false,
                   Callback OnComplete = nullptr);
    Ptr play(bool forceRestart = false, double startTime = 0, std::optional<double> EndTime = std::nullopt);
    // Plays from `startTime` (ms; the start by default) so that it is heard
    // `delayMs` from now, at any point of the sound device's buffers (as soon
    // as it can be when that is sooner): a sound on a beat however late the
    // frame that starts it.
    Ptr playIn(double delayMs, double startTime = 0);
    Ptr pause();
    Ptr resume();
    Ptr stop();
    // Starts a sound that is not playing (as play() would) and tweens its volume.
    Ptr fadeIn(double duration = 1, double from = 0, double to = 1, FadeCallback OnComplete = nullptr);
    // Tweens the volume only; the sound keeps playing at volume 0.
    Ptr fadeOut(double duration = 1, double to = 0, FadeCallback OnComplete = nullptr);
    // The volume falls to 0 at radius from the target; with pan, the pan follows it.
    Ptr proximity(double X, double Y, std::shared_ptr<PixObject> targetObject, double radius,
                  bool pan = true);
    void setPosition(double X = 0, double Y = 0);
    double getActualVolume() const;

    void update(double elapsed) override;
    void kill() override;
    void destroy() override;
    std::string toString() const override;

    void onFocus();
    void onFocusLost();
    // Back to the unloaded state (destroys first); persist, group and the fade stay.
    void reset();
    // The tail shared by both loads.
    Ptr init(bool Looped, bool AutoDestroy = false, Callback OnComplete = nullptr);
    void cleanup(bool destroySound, bool resetPosition = true);
    void startSound(double startTime, double heardInMs = 0);
    // The completion handler: the channel's "soundComplete" and the end time.
    void stopped();
    // Recomputes the applied volume and hands it to the channel.
    void updateTransform();
    // The fades' per-step function.
    void volumeTween(double value);
    void gotID3();

    bool get_playing() const { return _channel != nullptr; }
    double get_volume() const { return _volume; }
    double set_volume(double value);
    double get_time() const;
    double set_time(double time);
    double get_length() const { return _length; }
    double get_pan() const { return _transform ? _transform->pan : 0; }
    double set_pan(double pan);
    std::shared_ptr<PixSoundGroup> get_group() const { return group.lock(); }
    std::shared_ptr<PixSoundGroup> set_group(std::shared_ptr<PixSoundGroup> value);
    std::shared_ptr<PixObject> get_target() const { return _target.lock(); }

private:
    void disconnectChannel();
    void disconnectSound();
    int _completeToken = 0;
    int _id3Token = 0;
};
