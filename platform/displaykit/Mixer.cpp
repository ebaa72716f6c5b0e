/*
 * Mixes voices into interleaved stereo floats on one of three clocks: the SDL device's callback,
 * elapsed time measured by pump, or explicit calls to advance. All of them reach mixLocked, which
 * reads each active voice, applies the volume and pan from its ChannelState and stores position
 * and peaks back there. One mutex guards the voices and the queued completions. A voice that ends
 * only queues its completion; deliverCompletions runs it later, so pump matters even when a device
 * does the mixing.
 */
#include "displaykit/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "displaykit/AudioSource.h"

namespace displaykit {

namespace {

struct Voice {
    bool active = false;
    std::shared_ptr<const AudioSource> source;
    std::unique_ptr<AudioReader> reader;
    // Shared with the code that started the voice; stopVoice finds the voice by comparing this
    // pointer.
    std::shared_ptr<ChannelState> state;
    std::function<void()> onComplete;
    int64_t startFrame = 0;
    int64_t position = 0;
    // Counts the current play too: with 2, the first end leaves 1 and loops, the second leaves 0
    // and finishes.
    int playsLeft = 1;
};

class MixerImpl {
public:
    std::mutex lock;  // held while a buffer is mixed and while voices change
    std::array<Voice, Mixer::MAX_CHANNELS> voices;
    // Must equal the number of active voices: startVoice raises it and finishLocked lowers it. At
    // zero, mixLocked stops after writing silence.
    int active = 0;
    std::vector<std::function<void()>> pending;  // completions for the main thread
    Mixer::Clock clock = Mixer::Clock::PUMPED;
    SDL_AudioDeviceID device = 0;
    bool sdlAudioInit = false;
    std::chrono::steady_clock::time_point lastPump{};
    bool pumpStarted = false;
    double pumpCarry = 0;
    std::vector<float> scratch = std::vector<float>(size_t(Mixer::BUFFER_FRAMES) * 2);

    MixerImpl() { openOutput(); }

    void openOutput() {
        const char* drv = std::getenv("SDL_AUDIODRIVER");
        // The dummy driver plays nothing audible, so time comes from pump instead of a device.
        if (drv && std::strcmp(drv, "dummy") == 0) {
            clock = Mixer::Clock::PUMPED;
            return;
        }
        if (!sdlAudioInit) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                clock = Mixer::Clock::PUMPED;
                return;
            }
            sdlAudioInit = true;
        }
        const char* current = SDL_GetCurrentAudioDriver();
        if (current && std::strcmp(current, "dummy") == 0) {
            clock = Mixer::Clock::PUMPED;
            return;
        }
        SDL_AudioSpec want{}, have{};
        want.freq = Mixer::SAMPLE_RATE;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = Mixer::BUFFER_FRAMES;
        want.callback = &MixerImpl::callback;
        want.userdata = this;
        // The last argument allows no format changes, so SDL converts if the hardware differs and
        // the callback can count on stereo floats.
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device == 0) {
            clock = Mixer::Clock::PUMPED;
            return;
        }
        clock = Mixer::Clock::DEVICE;
        // SDL opens devices paused; callbacks begin only after this, once the clock is set.
        SDL_PauseAudioDevice(device, 0);
    }

    void closeOutput() {
        if (device != 0) {
            SDL_CloseAudioDevice(device);
            device = 0;
        }
    }

    static void callback(void* userdata, Uint8* stream, int len) {
        auto* self = static_cast<MixerImpl*>(userdata);
        // One stereo frame is two floats, 8 bytes, so a 4096-byte buffer holds 512 frames.
        int frames = len / int(2 * sizeof(float));
        std::lock_guard<std::mutex> g(self->lock);
        self->mixLocked(reinterpret_cast<float*>(stream), frames);
    }

    // Call with the lock held and only for an active voice, since it lowers the count. A
    // completion is queued when the sound ended by itself and dropped when it was stopped.
    void finishLocked(Voice& v, bool complete) {
        if (v.state) v.state->playing.store(false);
        if (complete && v.onComplete) pending.push_back(std::move(v.onComplete));
        v.onComplete = nullptr;
        v.reader.reset();
        v.source.reset();
        v.state.reset();
        v.active = false;
        --active;
    }

    // Mixes `frames` frames of every voice into `out` (interleaved stereo).
    void mixLocked(float* out, int frames) {
        // Voices are added onto the buffer, so it must start at zero.
        std::memset(out, 0, size_t(frames) * 2 * sizeof(float));
        if (active == 0) return;
        float tmp[Mixer::BUFFER_FRAMES * 2];
        for (auto& v : voices) {
            if (!v.active) continue;
            float vol = std::clamp(v.state->volume.load(std::memory_order_relaxed), 0.0f, 1.0f);
            float pan = std::clamp(v.state->pan.load(std::memory_order_relaxed), -1.0f, 1.0f);
            // std::clamp lets NaN through, so it is replaced here before it can spoil the whole
            // mix.
            if (std::isnan(vol)) vol = 0;
            if (std::isnan(pan)) pan = 0;
            // Pan only lowers the opposite side: volume 1 and pan 0.5 give 0.5 on the left and 1
            // on the right.
            float gl = vol * (pan > 0 ? 1.0f - pan : 1.0f);
            float gr = vol * (pan < 0 ? 1.0f + pan : 1.0f);
            float peakL = 0, peakR = 0;
            bool finished = false;
            int done = 0;
            while (done < frames) {
                int want = std::min(frames - done, Mixer::BUFFER_FRAMES);
                int n = v.reader->read(tmp, want);
                float* dst = out + size_t(done) * 2;
                for (int i = 0; i < n; ++i) {
                    float l = tmp[2 * i] * gl, r = tmp[2 * i + 1] * gr;
                    dst[2 * i] += l;
                    dst[2 * i + 1] += r;
                    peakL = std::max(peakL, std::fabs(l));
                    peakR = std::max(peakR, std::fabs(r));
                }
                done += n;
                v.position += n;
                // A short read counts as the end too, even if the source reported more frames.
                if (n < want || v.position >= v.source->frames()) {
                    // The end of the sound: loop back or finish.
                    if (--v.playsLeft > 0 && v.startFrame < v.source->frames()) {
                        // The loop goes on filling the same buffer from the start frame, so
                        // repeats leave no gap.
                        v.reader->seek(v.startFrame);
                        v.position = v.startFrame;
                    } else {
                        finished = true;
                        break;
                    }
                }
            }
            // Stored before finishLocked, which lets go of the state. Peaks cover this call alone,
            // after gain.
            v.state->positionFrames.store(v.position, std::memory_order_relaxed);
            v.state->leftPeak.store(peakL, std::memory_order_relaxed);
            v.state->rightPeak.store(peakR, std::memory_order_relaxed);
            if (finished) finishLocked(v, true);
        }
        // Sums can pass full scale: 0.8 and 0.7 make 1.5, cut to 1.
        for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }

    void mixFrames(int frames, std::vector<float>* keep) {
        if (keep) keep->resize(size_t(frames) * 2);
        std::lock_guard<std::mutex> g(lock);
        int done = 0;
        while (done < frames) {
            int n = std::min(frames - done, Mixer::BUFFER_FRAMES);
            // Without a buffer to keep, the sound is discarded, but positions and completions
            // still move on. Chunks never exceed the scratch buffer.
            float* dst = keep ? keep->data() + size_t(done) * 2 : scratch.data();
            mixLocked(dst, n);
            done += n;
        }
    }
};

MixerImpl& impl() {
    // Never destroyed: the audio thread may still call in while the process exits.
    static MixerImpl* m = new MixerImpl();
    return *m;
}

}  // namespace

void Mixer::setManualClock(bool manual) {
    MixerImpl& m = impl();
    if (manual) {
        if (m.clock == Clock::MANUAL) return;
        // Closed before taking the lock: SDL waits for a running callback, and that callback needs
        // the same lock.
        m.closeOutput();
        std::lock_guard<std::mutex> g(m.lock);
        m.clock = Clock::MANUAL;
    } else {
        if (m.clock != Clock::MANUAL) return;
        // The next pump then starts timing afresh instead of counting the time spent on the manual
        // clock.
        m.pumpStarted = false;
        m.openOutput();
    }
}

bool Mixer::isManualClock() { return impl().clock == Clock::MANUAL; }

Mixer::Clock Mixer::clock() { return impl().clock; }

std::vector<float> Mixer::advance(int frames) {
    MixerImpl& m = impl();
    std::vector<float> out;
    // Returns an empty vector, mixing nothing, unless the clock is manual and frames is positive.
    if (m.clock != Clock::MANUAL || frames <= 0) return out;
    m.mixFrames(frames, &out);
    deliverCompletions();
    return out;
}

void Mixer::pump() {
    MixerImpl& m = impl();
    if (m.clock == Clock::PUMPED) {
        auto now = std::chrono::steady_clock::now();
        if (!m.pumpStarted) {
            m.pumpStarted = true;
            m.lastPump = now;
        } else {
            double secs = std::chrono::duration<double>(now - m.lastPump).count();
            m.lastPump = now;
            // A long stall (a debugger, a slow load) is not caught up beyond a second.
            double want = std::min(secs, 1.0) * SAMPLE_RATE + m.pumpCarry;
            int frames = int(want);
            // Keeps the fraction so that rounding does not drift: 735.6 wanted frames mix 735 and
            // carry 0.6 to the next pump.
            m.pumpCarry = want - frames;
            if (frames > 0) m.mixFrames(frames, nullptr);
        }
    }
    deliverCompletions();
}

void Mixer::deliverCompletions() {
    MixerImpl& m = impl();
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> g(m.lock);
        // Swapped out so the functions run without the lock; a completion may then start or stop a
        // voice, which takes it again.
        ready.swap(m.pending);
    }
    for (auto& f : ready) f();
}

int Mixer::activeChannels() {
    MixerImpl& m = impl();
    std::lock_guard<std::mutex> g(m.lock);
    return m.active;
}

void Mixer::stopAll() {
    MixerImpl& m = impl();
    std::lock_guard<std::mutex> g(m.lock);
    for (auto& v : m.voices)
        if (v.active) m.finishLocked(v, false);
    // Completions already queued but not yet delivered are dropped too.
    m.pending.clear();
}

bool Mixer::startVoice(std::shared_ptr<const AudioSource> source, int64_t startFrame, int plays,
                       std::shared_ptr<ChannelState> state, std::function<void()> onComplete) {
    MixerImpl& m = impl();
    // The reader is opened outside the lock: a stream opens its file here.
    auto reader = source->openReader();
    // A start at or past the end becomes the frame count; such a voice finishes on its first mix
    // without looping.
    startFrame = std::clamp<int64_t>(startFrame, 0, source->frames());
    if (startFrame > 0) reader->seek(startFrame);
    std::lock_guard<std::mutex> g(m.lock);
    for (auto& v : m.voices) {
        if (v.active) continue;
        v.active = true;
        v.source = std::move(source);
        v.reader = std::move(reader);
        v.state = std::move(state);
        v.onComplete = std::move(onComplete);
        v.startFrame = startFrame;
        v.position = startFrame;
        v.playsLeft = std::max(1, plays);
        v.state->positionFrames.store(startFrame);
        v.state->leftPeak.store(0);
        v.state->rightPeak.store(0);
        v.state->playing.store(true);
        ++m.active;
        // Timing begins with this voice, so the first pump mixes the time since now rather than
        // only noting the clock.
        if (m.clock == Clock::PUMPED && !m.pumpStarted) {
            m.pumpStarted = true;
            m.lastPump = std::chrono::steady_clock::now();
        }
        return true;
    }
    // Every channel is busy: nothing was started, and onComplete will not be called.
    return false;
}

void Mixer::stopVoice(const std::shared_ptr<ChannelState>& state) {
    MixerImpl& m = impl();
    std::unique_ptr<AudioReader> drop;
    std::lock_guard<std::mutex> g(m.lock);
    for (auto& v : m.voices) {
        if (v.active && v.state == state) {
            m.finishLocked(v, false);
            break;
        }
    }
}

}  // namespace displaykit
