/*
 * Loads a sound into an AudioSource, from a file or from bytes in memory, and starts mixer voices
 * on it. The two instance loads turn a KitError into an ioError event, while fromFile lets it
 * through to the caller. play hands the source to the Mixer with a fresh ChannelState, which
 * shares the sound's stop frame so that a later play can resume there.
 */
#include "displaykit/sound/Sound.h"

#include <algorithm>
#include <cstdio>

#include "displaykit/sound/AudioSource.h"
#include "displaykit/storage/ByteArray.h"
#include "displaykit/KitError.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/sound/SoundChannel.h"

namespace displaykit {

namespace {
Sound::DamageReport gDamageReport = nullptr;
}  // namespace

Sound::Sound() = default;
Sound::~Sound() = default;

void Sound::setDamageReport(DamageReport report) { gDamageReport = report; }

void Sound::reportDamage(const AudioSource& source) {
    // The path is captured by copy because a stream's report can come after this call has
    // returned.
    source.tellDamage([path = source.path()](const std::string& message) {
        if (gDamageReport) {
            gDamageReport(path, message);
            return;
        }
        std::fprintf(stderr, "Sound: %s\n", message.c_str());
    });
}

std::shared_ptr<Sound> Sound::fromFile(const std::string& path, bool stream) {
    auto sound = fromSource(stream ? AudioSource::streamFile(path) : AudioSource::decodeFile(path));
    reportDamage(*sound->source_);
    return sound;
}

std::shared_ptr<Sound> Sound::fromSource(std::shared_ptr<AudioSource> source) {
    auto s = std::make_shared<Sound>();
    s->source_ = std::move(source);
    // A null source is accepted and gives an empty sound, whose length is 0 and whose play returns
    // null.
    if (s->source_) s->id3_ = {s->source_->tags().songName, s->source_->tags().artist};
    return s;
}

void Sound::load(const URLRequest& request) {
    try {
        source_ = AudioSource::streamFile(request.filePath());
    } catch (const KitError& e) {
        // A throw leaves the assignment undone, so the earlier source has to be dropped here for
        // the sound to be empty.
        source_.reset();
        lastError_ = e.what();
        listeners_.dispatch(IO_ERROR);
        return;
    }
    reportDamage(*source_);
    id3_ = {source_->tags().songName, source_->tags().artist};
    // Events are dispatched before load returns, so listeners must be added beforehand.
    if (!id3_.songName.empty() || !id3_.artist.empty()) listeners_.dispatch(ID3);
    listeners_.dispatch(COMPLETE);
}

void Sound::loadCompressedDataFromByteArray(const ByteArray& bytes, uint32_t length) {
    try {
        source_ = AudioSource::decodeBytes(bytes.data.data(), std::min<size_t>(length, bytes.data.size()),
                                           "compressed sound data");
    } catch (const KitError& e) {
        source_.reset();
        lastError_ = e.what();
        listeners_.dispatch(IO_ERROR);
        return;
    }
    reportDamage(*source_);
    id3_ = {source_->tags().songName, source_->tags().artist};
    listeners_.dispatch(COMPLETE);
}

int Sound::get_length() const { return source_ ? Mixer::framesToMs(source_->frames()) : 0; }

// A negative loops counts as 0, and 2 gives three passes in all.
std::shared_ptr<SoundChannel> Sound::play(double startTime, int loops, const SoundTransform* transform,
                                          double heardInMs) {
    if (!source_) return nullptr;
    auto state = std::make_shared<ChannelState>();
    state->stoppedAt = stoppedAt_;
    int64_t startFrame = Mixer::msToFrames(startTime);
    const int64_t stopped = stoppedAt_->load();
    // Whole milliseconds lose the exact frame. If the stop frame reads as 1500 ms, play(1500)
    // starts at that very frame, while play(1501) starts where msToFrames puts it. The initial -1
    // never matches.
    if (stopped > 0 && startTime > 0 && startTime == double(Mixer::framesToMs(stopped))) startFrame = stopped;
    auto channel = std::make_shared<SoundChannel>(state, transform ? *transform : SoundTransform());
    // The voice holds the channel until it completes, so a channel nobody keeps still plays out.
    bool started = Mixer::startVoice(source_, startFrame, 1 + std::max(0, loops), state,
                                     [channel] { channel->complete(); }, Mixer::msToFrames(heardInMs));
    if (!started) return nullptr;
    return channel;
}

}  // namespace displaykit
