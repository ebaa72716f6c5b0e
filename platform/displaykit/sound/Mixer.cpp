#include "displaykit/sound/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "displaykit/sound/AudioSource.h"
#include "displaykit/sound/VoiceMixer.h"

namespace displaykit {

namespace {

static_assert(VoiceMixer::MAX_VOICES == Mixer::MAX_CHANNELS);

using SteadyClock = std::chrono::steady_clock;

int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now().time_since_epoch())
        .count();
}

// A device that has not asked for a buffer for this long has stopped. Long:
// on a loaded machine its thread may wait seconds for a core now and then.
constexpr int64_t STALLED_NS = 4'000'000'000;
// How often a missing device is looked for again.
constexpr int64_t RETRY_NS = 1'500'000'000;
// The drivers of sound servers, which may start after the game: a device is
// looked for again only through them when none was there at the start.
const char* const kServerDrivers = "pipewire,pulseaudio";

class MixerImpl {
public:
    VoiceMixer voices;
    std::vector<std::function<void()>> pending;  // completions for the main thread
    Mixer::Clock clock = Mixer::Clock::PUMPED;
    SDL_AudioDeviceID device = 0;
    bool sdlAudioInit = false;
    // Pumped because no device is there: look for one again from pump().
    bool retrying = false;
    bool lossNamed = false;
    // The driver of the device that was lost: tried again alone, as another
    // (ALSA without a card) would only say at length that it has no device.
    std::string lostDriver;
    int64_t nextRetryNs = 0;
    std::atomic<int64_t> lastCallbackNs{0};
    std::atomic<int> deviceFrames{Mixer::DEVICE_BUFFER_FRAMES};
    SteadyClock::time_point lastPump{};
    bool pumpStarted = false;
    double pumpCarry = 0;
    std::vector<float> scratch = std::vector<float>(size_t(Mixer::BUFFER_FRAMES) * 2);

    MixerImpl() {
        if (!openOutput()) named("no audio device could be opened (" + std::string(SDL_GetError()) + ")");
    }

    // Says once, until a device plays again, that the game goes on silently.
    void named(const std::string& why) {
        retrying = true;
        nextRetryNs = steadyNs() + RETRY_NS;
        if (lossNamed) return;
        lossNamed = true;
        std::fprintf(stderr, "Sound: %s; the game goes on without sound and looks for a device again\n",
                     why.c_str());
    }

    // Opens the device, or falls back to the pumped clock. False when a
    // device was wanted and none opened.
    bool openOutput() {
        const char* drv = std::getenv("SDL_AUDIODRIVER");
        clock = Mixer::Clock::PUMPED;
        voices.setFeeding(true);
        if (drv && std::strcmp(drv, "dummy") == 0) return true;
        if (sdlAudioInit) {
            // A driver chosen while no server ran is not the one to try now.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            sdlAudioInit = false;
        }
        // Looking again after a start that found no device, only the sound
        // servers are asked, which may have started since: the sound card
        // drivers found none at the start, and ALSA says so at length on
        // standard error at every try.
        const std::string tried = !lostDriver.empty() ? lostDriver : retrying ? kServerDrivers : "";
        if (!tried.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, tried.c_str());
        const bool init = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!tried.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!init) return false;
        sdlAudioInit = true;
        const char* current = SDL_GetCurrentAudioDriver();
        if (current && std::strcmp(current, "dummy") == 0) return true;
        SDL_AudioSpec want{}, have{};
        want.freq = Mixer::SAMPLE_RATE;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = Mixer::DEVICE_BUFFER_FRAMES;
        want.callback = &MixerImpl::callback;
        want.userdata = this;
        lastCallbackNs.store(steadyNs());
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device == 0) return false;
        deviceFrames.store(have.samples ? int(have.samples) : Mixer::DEVICE_BUFFER_FRAMES);
        clock = Mixer::Clock::DEVICE;
        retrying = false;
        lossNamed = false;
        lostDriver.clear();
        SDL_PauseAudioDevice(device, 0);
        return true;
    }

    void closeOutput() {
        if (device != 0) {
            SDL_CloseAudioDevice(device);
            device = 0;
        }
    }

    // The device thread: mixes what the feeder has read. The buffer is taken
    // to start playing now, as the device asks for it when it needs it.
    static void callback(void* userdata, Uint8* stream, int len) {
        auto* self = static_cast<MixerImpl*>(userdata);
        const int frames = len / int(2 * sizeof(float));
        const int64_t now = steadyNs();
        self->lastCallbackNs.store(now, std::memory_order_relaxed);
        self->voices.mix(reinterpret_cast<float*>(stream), frames, false, now);
    }

    // Main thread: notices a device that is gone, and looks for one again.
    void watchDevice() {
        const int64_t now = steadyNs();
        if (clock == Mixer::Clock::DEVICE) {
            const bool stopped = SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED;
            const int64_t last = lastCallbackNs.load(std::memory_order_relaxed);
            if (!stopped && now - last < STALLED_NS) return;
            closeOutput();
            if (const char* driver = SDL_GetCurrentAudioDriver()) lostDriver = driver;
            clock = Mixer::Clock::PUMPED;
            // The pumped clock goes on from the end of the last buffer mixed.
            const int64_t end = last + int64_t(deviceFrames.load()) * 1'000'000'000 / Mixer::SAMPLE_RATE;
            pumpStarted = true;
            lastPump = SteadyClock::time_point(std::chrono::nanoseconds(std::min(end, now)));
            pumpCarry = 0;
            named(stopped ? "the audio device was lost"
                          : "the audio device was lost (it stopped asking for sound)");
            return;
        }
        if (clock != Mixer::Clock::PUMPED || !retrying || now < nextRetryNs) return;
        nextRetryNs = now + RETRY_NS;
        if (!openOutput()) retrying = true;
    }

    void mixFrames(int frames, std::vector<float>* keep) {
        if (keep) keep->resize(size_t(frames) * 2);
        int done = 0;
        while (done < frames) {
            int n = std::min(frames - done, Mixer::BUFFER_FRAMES);
            float* dst = keep ? keep->data() + size_t(done) * 2 : scratch.data();
            voices.mix(dst, n, true, std::nullopt);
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

int64_t ChannelState::playedFrames() const {
    int64_t frame = 0, run = 0, at = 0;
    for (;;) {
        const uint32_t v = version.load(std::memory_order_acquire);
        if (v & 1) continue;
        frame = positionFrames.load(std::memory_order_relaxed);
        run = runFrames.load(std::memory_order_relaxed);
        at = mixedAtNs.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (version.load(std::memory_order_relaxed) == v) break;
    }
    if (run <= 0) return frame;
    const int64_t elapsed = std::max<int64_t>(0, steadyNs() - at);
    return frame + std::min(run, elapsed * Mixer::SAMPLE_RATE / 1'000'000'000);
}

void Mixer::setManualClock(bool manual) {
    MixerImpl& m = impl();
    if (manual) {
        if (m.clock == Clock::MANUAL) return;
        m.closeOutput();
        m.clock = Clock::MANUAL;
        m.retrying = false;
        m.voices.setFeeding(false);
    } else {
        if (m.clock != Clock::MANUAL) return;
        m.pumpStarted = false;
        m.lossNamed = false;
        if (!m.openOutput()) m.named("no audio device could be opened (" + std::string(SDL_GetError()) + ")");
    }
}

bool Mixer::isManualClock() { return impl().clock == Clock::MANUAL; }

Mixer::Clock Mixer::clock() { return impl().clock; }

std::vector<float> Mixer::advance(int frames) {
    MixerImpl& m = impl();
    std::vector<float> out;
    if (m.clock != Clock::MANUAL || frames <= 0) return out;
    m.mixFrames(frames, &out);
    deliverCompletions();
    return out;
}

void Mixer::pump() {
    MixerImpl& m = impl();
    if (m.clock != Clock::MANUAL) m.watchDevice();
    if (m.clock == Clock::PUMPED) {
        auto now = SteadyClock::now();
        if (!m.pumpStarted) {
            m.pumpStarted = true;
            m.lastPump = now;
        } else if (now > m.lastPump) {
            double secs = std::chrono::duration<double>(now - m.lastPump).count();
            m.lastPump = now;
            // A long stall (a debugger, a slow load) is not caught up beyond a second.
            double want = std::min(secs, 1.0) * SAMPLE_RATE + m.pumpCarry;
            int frames = int(want);
            m.pumpCarry = want - frames;
            if (frames > 0) m.mixFrames(frames, nullptr);
        }
    }
    deliverCompletions();
}

void Mixer::deliverCompletions() {
    MixerImpl& m = impl();
    m.voices.takeCompletions(m.pending);
    std::vector<std::function<void()>> ready;
    ready.swap(m.pending);
    for (auto& f : ready) f();
}

int Mixer::activeChannels() { return impl().voices.playing(); }

void Mixer::stopAll() {
    MixerImpl& m = impl();
    m.voices.stopAll();
    m.pending.clear();
}

bool Mixer::startVoice(std::shared_ptr<const AudioSource> source, int64_t startFrame, int plays,
                       std::shared_ptr<ChannelState> state, std::function<void()> onComplete) {
    MixerImpl& m = impl();
    // Voices that finished free their slots first; their completions follow in order.
    m.voices.takeCompletions(m.pending);
    if (!m.voices.start(std::move(source), startFrame, plays, std::move(state), std::move(onComplete)))
        return false;
    if (m.clock == Clock::PUMPED && !m.pumpStarted) {
        m.pumpStarted = true;
        m.lastPump = SteadyClock::now();
    }
    return true;
}

void Mixer::stopVoice(const std::shared_ptr<ChannelState>& state) { impl().voices.stop(state); }

}  // namespace displaykit
