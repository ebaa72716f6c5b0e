/*
 * Plays one sound, embedded or streamed, through a channel that exists only while it is playing.
 * Loading resets the object and then marks it as existing; play, pause, resume and stop all work
 * through startSound and cleanup, which open and close the channel. Each update reads the
 * position, works out volume and pan from the distance to a target, measures the amplitude and
 * checks the end time. The transform is the sign of life: destroy drops it, and later volume
 * changes check for it.
 */
#include "PixSound.h"

#include <algorithm>
#include <cmath>

#include "LabelValuePair.h"
#include "NumTween.h"
#include "PixAssetLoader.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixSoundGroup.h"
#include "PixStringUtil.h"
#include "PixTween.h"
#include "SoundFrontEnd.h"
#include "TweenOptions.h"
#include "displaykit/display/Assets.h"
#include "displaykit/sound/Sound.h"
#include "displaykit/sound/SoundChannel.h"
#include "displaykit/storage/URLRequest.h"

const PixClass& PixSound::staticClass() {
    // Volume, time and pan are properties because their setters must also reach the transform or
    // the channel; the plain fields are simply read when needed.
    static const PixClass& cls = PixClass::define<PixSound>("pix.sound.PixSound")
                                     .extends<PixBasic>()
                                     .field("x", &PixSound::x)
                                     .field("y", &PixSound::y)
                                     .field("persist", &PixSound::persist)
                                     .field("name", &PixSound::name)
                                     .field("artist", &PixSound::artist)
                                     .field("amplitude", &PixSound::amplitude)
                                     .field("amplitudeLeft", &PixSound::amplitudeLeft)
                                     .field("amplitudeRight", &PixSound::amplitudeRight)
                                     .field("autoDestroy", &PixSound::autoDestroy)
                                     .field("looped", &PixSound::looped)
                                     .field("loopTime", &PixSound::loopTime)
                                     .field("endTime", &PixSound::endTime)
                                     .property("playing", &PixSound::get_playing)
                                     .property("volume", &PixSound::get_volume, &PixSound::set_volume)
                                     .property("time", &PixSound::get_time, &PixSound::set_time)
                                     .property("length", &PixSound::get_length)
                                     .property("pan", &PixSound::get_pan, &PixSound::set_pan)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixSound)

namespace {
double clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
}  // namespace

PixSound::~PixSound() {
    disconnectChannel();
    disconnectSound();
}

void PixSound::init() { reset(); }

void PixSound::reset() {
    // Clears the old sound, channel and callback first, which leaves exists and active false. Only
    // loading makes the sound exist again. The group is not touched, so a reused sound stays in
    // it.
    destroy();
    x = y = 0;
    _time = 0;
    _paused = false;
    _volume = 1;
    _volumeAdjust = 1;
    looped = false;
    loopTime = 0;
    endTime = 0.0;
    _target.reset();
    _radius = 0;
    _proximityPan = false;
    set_visible(false);
    amplitude = amplitudeLeft = amplitudeRight = 0;
    autoDestroy = false;
    if (!_transform) _transform = displaykit::SoundTransform();
    _transform->pan = 0;
}

void PixSound::destroy() {
    // The missing transform is what updateTransform and volumeTween test to leave a destroyed
    // sound alone.
    _transform.reset();
    set_exists(false);
    set_active(false);
    _target.reset();
    name.reset();
    artist.reset();
    disconnectChannel();
    disconnectSound();
    onComplete = nullptr;
    PixBasic::destroy();
}

void PixSound::disconnectChannel() {
    if (!_channel) return;
    // The listener goes before the stop, so nothing raised by stopping can reach stopped() and be
    // taken for a natural end.
    _channel->removeEventListener(displaykit::SoundChannel::SOUND_COMPLETE, _completeToken);
    _completeToken = 0;
    _channel->stop();
    _channel = nullptr;
}

void PixSound::disconnectSound() {
    if (!_sound) return;
    _sound->removeEventListener(displaykit::Sound::ID3, _id3Token);
    _id3Token = 0;
    _sound = nullptr;
}

PixSound::Ptr PixSound::loadEmbedded(const SoundSource& embeddedSound, bool Looped, bool AutoDestroy,
                                     Callback OnComplete) {
    // A null source leaves the sound as it was, still playing if it was playing.
    if (embeddedSound.isNull()) return sharedAs<PixSound>();
    cleanup(true);
    switch (embeddedSound.kind()) {
        case SoundSource::Kind::SOUND:
            _sound = embeddedSound.sound();
            break;
        case SoundSource::Kind::CLASS:
            // The first call fetches the class and the second makes a new sound from it.
            _sound = embeddedSound.soundClass()();
            break;
        case SoundSource::Kind::ID: {
            // An id known neither as SOUND nor as MUSIC leaves _sound null. The object still
            // exists, with length 0, and playing it does nothing.
            const std::string& id = embeddedSound.id();
            if (displaykit::Assets::exists(id, "SOUND") || displaykit::Assets::exists(id, "MUSIC"))
                _sound = PixAssetLoader::getSound(id, true);
            break;
        }
        case SoundSource::Kind::NONE:
            break;
    }
    return init(Looped, AutoDestroy, std::move(OnComplete));
}

PixSound::Ptr PixSound::loadStream(const std::string& soundURL, bool Looped, bool AutoDestroy,
                                   Callback OnComplete) {
    cleanup(true);
    _sound = std::make_shared<displaykit::Sound>();
    // The sound holds the listener and this object holds the sound, so a strong pointer here would
    // keep both alive forever.
    std::weak_ptr<PixSound> weak = sharedAs<PixSound>();
    _id3Token = _sound->addEventListener(displaykit::Sound::ID3, [weak] {
        if (auto self = weak.lock()) self->gotID3();
    });
    // Loading starts after the listener is in place, so tags that arrive early are not missed.
    _sound->load(displaykit::URLRequest(soundURL));
    return init(Looped, AutoDestroy, std::move(OnComplete));
}

PixSound::Ptr PixSound::init(bool Looped, bool AutoDestroy, Callback OnComplete) {
    looped = Looped;
    autoDestroy = AutoDestroy;
    updateTransform();
    set_exists(true);
    onComplete = std::move(OnComplete);
    // The length is read once, here; it is not refreshed if a stream reports more later.
    _length = _sound ? _sound->get_length() : 0;
    endTime = _length;
    return sharedAs<PixSound>();
}

void PixSound::gotID3() {
    if (!_sound) return;
    name = _sound->get_id3().songName;
    artist = _sound->get_id3().artist;
    // The tags are taken once, then the listener is removed.
    _sound->removeEventListener(displaykit::Sound::ID3, _id3Token);
    _id3Token = 0;
}

PixSound::Ptr PixSound::play(bool forceRestart, double startTime, std::optional<double> EndTime) {
    if (!exists) return sharedAs<PixSound>();
    // Without a forced restart, a sound already playing is left alone and the new start and end
    // times are ignored.
    if (forceRestart)
        cleanup(false, true);
    else if (get_playing())
        return sharedAs<PixSound>();
    // A paused sound goes on from where it stopped and startTime is ignored: paused at 1200,
    // play(false, 0) continues at 1200. A forced restart has already cleared _paused, so
    // play(true, 0) begins at 0.
    if (_paused)
        startSound(_time);
    else
        startSound(startTime);
    // Replaces the end time set by loading; null lets the sound run to its natural end.
    endTime = EndTime;
    return sharedAs<PixSound>();
}

PixSound::Ptr PixSound::playIn(double delayMs, double startTime) {
    if (!exists) return sharedAs<PixSound>();
    // Drops any pause or running channel, so the start time given here always applies.
    cleanup(false, true);
    startSound(startTime, delayMs);
    endTime = std::nullopt;
    return sharedAs<PixSound>();
}

PixSound::Ptr PixSound::resume() {
    // Does nothing unless paused. The end time is kept, so a section cut short by the pause still
    // ends at the same point.
    if (_paused) startSound(_time);
    return sharedAs<PixSound>();
}

PixSound::Ptr PixSound::pause() {
    if (!_channel) return sharedAs<PixSound>();
    // The position must be read before cleanup lets go of the channel.
    _time = _channel->get_position();
    _paused = true;
    cleanup(false, false);
    return sharedAs<PixSound>();
}

PixSound::Ptr PixSound::stop() {
    // Keeps the object alive through cleanup, which may destroy it when autoDestroy is set.
    auto self = sharedAs<PixSound>();
    cleanup(autoDestroy, true);
    return self;
}

void PixSound::cleanup(bool destroySound, bool resetPosition) {
    // Destroying resets everything, so resetPosition no longer matters. Otherwise the loaded sound
    // is kept, and resetPosition tells a stop from a pause, which needs _time and _paused left as
    // they are.
    if (destroySound) {
        reset();
        return;
    }
    disconnectChannel();
    set_active(false);
    if (resetPosition) {
        _time = 0;
        _paused = false;
    }
}

void PixSound::startSound(double startTime, double heardInMs) {
    if (!_sound) return;
    _time = startTime;
    _paused = false;
    // The loop count is 0 because looping is done in stopped(), which can restart from loopTime
    // instead of the beginning.
    _channel = _sound->play(_time, 0, _transform ? &*_transform : nullptr, heardInMs);
    if (_channel) {
        std::weak_ptr<PixSound> weak = sharedAs<PixSound>();
        _completeToken = _channel->addEventListener(displaykit::SoundChannel::SOUND_COMPLETE, [weak] {
            if (auto self = weak.lock()) self->stopped();
        });
        set_active(true);
    } else {
        // No channel was granted. The sound stops existing, so later calls to play return at once
        // until it is loaded again.
        set_exists(false);
        set_active(false);
    }
}

void PixSound::stopped() {
    // Held for the call: the callback may destroy this sound or drop its last owner.
    auto self = sharedAs<PixSound>();
    // Reached when the channel completes or when update passes endTime. The callback may change
    // endTime, for instance by calling play, yet a loop must keep the end it had.
    const std::optional<double> keptEndTime = endTime;
    if (onComplete) {
        // A copy is called because the callback may clear or replace onComplete while it runs.
        Callback callback = onComplete;
        callback();
    }
    if (looped) {
        cleanup(false, true);
        // The callback may have destroyed the sound, which leaves looped set but exists false.
        // With loopTime 500 and endTime 2000, each later pass runs from 500 to 2000.
        if (exists) {
            startSound(loopTime);
            endTime = keptEndTime;
        }
    } else {
        cleanup(autoDestroy, true);
    }
}

void PixSound::update(double) {
    if (!_channel) return;
    // As get_time: a play started inside a ms reads from its start until the
    // channel's whole ms pass it.
    _time = std::max(_time, static_cast<double>(_channel->get_position()));

    double factor = 1;
    if (auto target = _target.lock()) {
        auto position = target->getPosition();
        const double dx = x - position->x, dy = y - position->y;
        // The point is handed back once its coordinates have been read and must not be used after
        // this.
        position->put();
        const double distance = std::sqrt(dx * dx + dy * dy);
        // Full volume at the target, falling evenly to silence at the radius: with radius 200, a
        // distance of 50 gives 0.75, and 200 or more gives 0.
        factor = 1 - clamp01(distance / _radius);
        // A sound to the right of the target pans right: x 300 against 200 with radius 200 gives
        // 0.5.
        if (_proximityPan && _transform) _transform->pan = std::clamp((x - target->x) / _radius, -1.0, 1.0);
    }
    _volumeAdjust = factor;
    updateTransform();

    const double applied = _transform ? _transform->volume : 0;
    // Dividing takes the applied volume back out of the peaks, so a peak of 0.3 at volume 0.5
    // reads 0.6. At volume 0 there is nothing to divide by, so the amplitudes are set to 0.
    if (applied > 0) {
        amplitudeLeft = _channel->get_leftPeak() / applied;
        amplitudeRight = _channel->get_rightPeak() / applied;
        amplitude = (amplitudeLeft + amplitudeRight) * 0.5;
    } else {
        amplitudeLeft = amplitudeRight = amplitude = 0;
    }

    // Comes last because stopped() may restart or destroy the sound.
    if (endTime && _time >= *endTime) stopped();
}

void PixSound::updateTransform() {
    // A destroyed sound has no transform until it is loaded again.
    if (!_transform) return;
    const SoundFrontEnd* front = PixG::sound.get();
    const auto groupPtr = group.lock();
    // All factors multiply, and a missing front end or group counts as 1. Front 0.8, group 0.5,
    // own volume 1 and proximity 0.75 give 0.3. Muting zeroes the product but leaves _volume
    // intact for later.
    double volume = (front && front->muted) ? 0 : 1;
    volume *= front ? front->volume : 1;
    volume *= groupPtr ? groupPtr->volume : 1;
    volume *= _volume;
    volume *= _volumeAdjust;
    _transform->volume = volume;
    // A running channel is handed the transform anew whenever it is recomputed.
    if (_channel) _channel->set_soundTransform(*_transform);
}

double PixSound::set_volume(double value) {
    // The stored volume is clamped but the value returned is not: 1.5 stores 1 and returns 1.5.
    _volume = clamp01(value);
    updateTransform();
    return value;
}

double PixSound::get_time() const {
    // The channel counts whole ms; a play started inside a ms reads from its start.
    return _channel ? std::max(_time, static_cast<double>(_channel->get_position())) : _time;
}

double PixSound::set_time(double time) {
    // A playing sound is restarted at the new time, as the channel is not moved in place. A paused
    // one only has _time changed, which is where resume starts.
    if (get_playing()) {
        cleanup(false, true);
        startSound(time);
    }
    _time = time;
    return time;
}

double PixSound::set_pan(double pan) {
    // The channel hears of this at the next updateTransform, which update calls while the sound
    // plays.
    if (_transform) _transform->pan = pan;
    return pan;
}

std::shared_ptr<PixSoundGroup> PixSound::set_group(std::shared_ptr<PixSoundGroup> value) {
    auto current = group.lock();
    // This check ends the exchange with the groups: their call back finds the field already set
    // and returns.
    if (current == value) return value;
    auto self = sharedAs<PixSound>();
    group = value;
    // The groups write this field back through this setter; it was written
    // before they are told, so the calls settle after one round.
    if (current) current->remove(self);
    if (value) value->add(self);
    updateTransform();
    return value;
}

void PixSound::volumeTween(double value) {
    // A fade outliving the sound's destroy leaves the sound alone.
    if (!_transform) return;
    set_volume(value);
}

PixSound::Ptr PixSound::fadeIn(double duration, double from, double to, FadeCallback OnComplete) {
    if (exists && !get_playing()) play();
    // The old fade is cancelled so that two tweens do not both write the volume.
    if (fadeTween) fadeTween->cancel();
    auto options = TweenOptions().onComplete(std::move(OnComplete));
    fadeTween = PixTween::num(from, to, duration, options,
                              PixTween::NumFunction::bind(sharedAs<PixSound>(), &PixSound::volumeTween));
    return sharedAs<PixSound>();
}

PixSound::Ptr PixSound::fadeOut(double duration, double to, FadeCallback OnComplete) {
    if (fadeTween) fadeTween->cancel();
    auto options = TweenOptions().onComplete(std::move(OnComplete));
    // Starts from the sound's own volume, without proximity or group. Reaching the end does not
    // stop the sound; that is up to OnComplete.
    fadeTween = PixTween::num(_volume, to, duration, options,
                              PixTween::NumFunction::bind(sharedAs<PixSound>(), &PixSound::volumeTween));
    return sharedAs<PixSound>();
}

PixSound::Ptr PixSound::proximity(double X, double Y, std::shared_ptr<PixObject> targetObject, double radius,
                                  bool pan) {
    x = X;
    y = Y;
    // Held weakly. Once the target is gone, update uses a factor of 1 and the sound returns to its
    // own full volume.
    _target = targetObject;
    _radius = radius;
    _proximityPan = pan;
    return sharedAs<PixSound>();
}

void PixSound::setPosition(double X, double Y) {
    x = X;
    y = Y;
}

// Leaves out the group, the front end and muting, so it can be above 0 while nothing is heard.
double PixSound::getActualVolume() const { return _volume * _volumeAdjust; }

void PixSound::kill() {
    PixBasic::kill();
    // The loaded sound is kept; only playback and position are cleared.
    cleanup(false, true);
}

void PixSound::onFocus() {
    // Resumes only what losing focus had paused; a sound paused before that stays paused.
    if (!_alreadyPaused) resume();
}

void PixSound::onFocusLost() {
    // Recorded before pause() sets _paused, or every sound would look as if it had been paused
    // already.
    _alreadyPaused = _paused;
    pause();
}

std::string PixSound::toString() const {
    return PixStringUtil::getDebugString({
        LabelValuePair::weak("playing", get_playing()),
        LabelValuePair::weak("time", _time),
        LabelValuePair::weak("length", _length),
        LabelValuePair::weak("volume", _volume),
    });
}
