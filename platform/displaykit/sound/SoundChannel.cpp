/*
 * Controls one mixer voice through the ChannelState it shares with the Mixer: volume and pan are
 * stored there, position and peaks are read back. stop and complete exclude each other, and
 * whichever comes first wins.
 */
#include "displaykit/sound/SoundChannel.h"

#include "displaykit/sound/Mixer.h"

namespace displaykit {

SoundChannel::SoundChannel(std::shared_ptr<ChannelState> state, SoundTransform transform)
    : state_(std::move(state)), transform_(transform) {
    state_->volume.store(float(transform_.volume));
    state_->pan.store(float(transform_.pan));
}

SoundChannel::~SoundChannel() = default;

int SoundChannel::get_position() const { return Mixer::framesToMs(state_->playedFrames()); }

void SoundChannel::stop() {
    if (stopped_ || completed_) return;
    // Set before the mixer is called, so a completion arriving from then on is dropped.
    stopped_ = true;
    Mixer::stopVoice(state_);
}

void SoundChannel::set_soundTransform(const SoundTransform& transform) {
    transform_ = transform;
    state_->volume.store(float(transform.volume));
    state_->pan.store(float(transform.pan));
}

double SoundChannel::get_leftPeak() const { return state_->playing.load() ? state_->leftPeak.load() : 0.0; }

double SoundChannel::get_rightPeak() const { return state_->playing.load() ? state_->rightPeak.load() : 0.0; }

bool SoundChannel::isPlaying() const { return state_->playing.load(); }

void SoundChannel::complete() {
    if (stopped_ || completed_) return;
    // Set before the dispatch, so a listener that calls stop finds the channel already finished.
    completed_ = true;
    listeners_.dispatch(SOUND_COMPLETE);
}

}  // namespace displaykit
