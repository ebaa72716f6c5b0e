// Stereo float frames at one rate turned into frames at another as they come,
// through SDL's audio stream (a band-limited resampler), for sounds encoded at
// a rate other than the mixer's.
#pragma once

struct _SDL_AudioStream;

namespace displaykit {

class Resampler {
public:
    // Throws KitError when SDL cannot make the stream (rates out of its range).
    Resampler(long fromRate, long toRate);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    long fromRate() const { return from_; }
    // Hands it `frames` frames (interleaved L, R) at the first rate.
    void put(const float* in, int frames);
    // No more frames follow: what it holds back for its filter comes out too.
    void flush();
    // Frames at the second rate ready to be taken.
    int available() const;
    // Takes up to `frames` of them: how many.
    int get(float* out, int frames);
    // Forgets what it holds, as for a new start.
    void clear();

private:
    long from_;
    _SDL_AudioStream* stream_ = nullptr;
};

}  // namespace displaykit
