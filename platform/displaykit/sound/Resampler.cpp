#include "displaykit/sound/Resampler.h"

#include <SDL_audio.h>
#include <SDL_error.h>

#include <string>

#include "displaykit/KitError.h"

namespace displaykit {

namespace {
constexpr int kFrameBytes = 2 * int(sizeof(float));
}

Resampler::Resampler(long fromRate, long toRate) : from_(fromRate) {
    // SDL chooses its converters (and reads the processor's features) the
    // first time a stream is made, into statics of its own, unguarded:
    // readers on several threads make theirs only once that is done.
    static const bool chosen = [] {
        SDL_FreeAudioStream(SDL_NewAudioStream(AUDIO_F32SYS, 2, 48000, AUDIO_F32SYS, 2, 44100));
        return true;
    }();
    (void)chosen;
    stream_ = SDL_NewAudioStream(AUDIO_F32SYS, 2, int(fromRate), AUDIO_F32SYS, 2, int(toRate));
    if (!stream_)
        throw KitError("Cannot resample sound from " + std::to_string(fromRate) + " Hz to " +
                       std::to_string(toRate) + " Hz: " + SDL_GetError());
}

Resampler::~Resampler() { SDL_FreeAudioStream(stream_); }

void Resampler::put(const float* in, int frames) {
    if (frames > 0) SDL_AudioStreamPut(stream_, in, frames * kFrameBytes);
}

void Resampler::flush() { SDL_AudioStreamFlush(stream_); }

int Resampler::available() const { return SDL_AudioStreamAvailable(stream_) / kFrameBytes; }

int Resampler::get(float* out, int frames) {
    if (frames <= 0) return 0;
    const int got = SDL_AudioStreamGet(stream_, out, frames * kFrameBytes);
    return got > 0 ? got / kFrameBytes : 0;
}

void Resampler::clear() { SDL_AudioStreamClear(stream_); }

}  // namespace displaykit
