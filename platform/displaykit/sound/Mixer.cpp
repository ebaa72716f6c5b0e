#include "displaykit/sound/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "displaykit/sound/AudioSource.h"
#include "displaykit/sound/MixerClock.h"
#include "displaykit/sound/VoiceMixer.h"

namespace displaykit {

namespace {

static_assert(VoiceMixer::MAX_VOICES == Mixer::MAX_CHANNELS);

int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr int64_t MS = 1'000'000;
// A device that has not asked for a buffer for this long has stopped and is
// let go. Long: on a loaded machine its thread may wait seconds for a core,
// and a sound server stopped for a while plays on when it goes on.
constexpr int64_t LOST_NS = 10'000 * MS;
// A device that has not asked for a buffer for this long is not playing: the
// frame loop mixes in its place, so that sounds go on and end in time.
constexpr int64_t SILENT_NS = 250 * MS;
// How often a missing device is looked for again, and how often the device
// is looked at.
constexpr int64_t RETRY_NS = 1'500 * MS;
constexpr auto WATCH_EVERY = std::chrono::milliseconds(50);
// How long the program waits for the device to open at the start (or after
// the manual clock), and to close for the manual clock. An open that takes
// longer goes on without the program: sound is silent until it returns.
constexpr int64_t OPEN_WAIT_NS = 3'000 * MS;
constexpr int64_t CLOSE_WAIT_NS = 2'000 * MS;
// A sound started on a device is placed this far past the frame heard: past
// the buffer the device plays, with room for a device that asks a little
// late. Every sound is then heard the same time after it is started.
constexpr int LEAD_MARGIN_FRAMES = 64;
// What a PulseAudio server holds of the program's sound, unless the player
// says otherwise: SDL asks for one device buffer, which a busy machine lets
// run dry now and then; 26 ms rides over a late wake-up and is still heard
// soon after the sound starts.
const char* const kServerLatencyMs = "26";
// How long before a start its position may have been read: a frame of the
// program on a machine busy enough to take a second over one.
constexpr int64_t JOIN_WINDOW_FRAMES = Mixer::SAMPLE_RATE;
// Starts and stops asked for within this time of each other (a song's
// vocals stopped and started again at its instrumental's time) are placed on
// one frame of the timeline.
constexpr int64_t TOGETHER_NS = 2 * MS;
// The frame loop catches up at most this much of a long stall (a debugger).
constexpr int64_t CATCH_UP_FRAMES = 2 * Mixer::SAMPLE_RATE;
// The drivers of sound servers, which may start after the game: a device is
// looked for again only through them when none was there at the start.
const char* const kServerDrivers = "pipewire,pulseaudio";

bool dummyDriverAsked() {
    const char* drv = std::getenv("SDL_AUDIODRIVER");
    return drv && std::strcmp(drv, "dummy") == 0;
}

class MixerImpl {
public:
    VoiceMixer voices;
    const std::shared_ptr<MixerClock>& clk = voices.clock();
    std::atomic<Mixer::Clock> mode{Mixer::Clock::PUMPED};
    std::atomic<int64_t> lastCallbackNs{0};
    std::atomic<bool> firstCallback{false};
    std::atomic<bool> throttled{false};  // the device is given silence until the clock catches up
    std::atomic<int> deviceFrames{Mixer::DEVICE_BUFFER_FRAMES};

    // The frame loop's side.
    std::vector<std::function<void()>> pending;  // completions for the main thread
    std::vector<float> scratch = std::vector<float>(size_t(Mixer::BUFFER_FRAMES) * 2);
    bool pumping = false;      // the frame loop mixes in place of a device
    int64_t heardAtFrame = 0;  // the frame heard as this frame of the program began
    // The timeline frame starts and stops are placed at, and since when:
    // those asked for together are placed on one frame.
    int64_t placedFrame = 0, placedNs = INT64_MIN;

    // The device's thread: it alone calls SDL's audio functions, so that no
    // frame of the program waits on a sound server that does not answer.
    std::mutex requestLock;
    std::condition_variable requestWake, answerWake;
    bool wantDevice = false;  // false: the manual clock wants none
    uint64_t asked = 0, answered = 0;
    std::thread keeper;
    // Owned by the device's thread.
    SDL_AudioDeviceID device = 0;
    bool sdlAudioInit = false;
    bool retrying = false;
    bool lossNamed = false;
    // The driver of the device that was lost: tried again alone, as another
    // (ALSA without a card) would only say at length that it has no device.
    std::string lostDriver;
    int64_t nextRetryNs = 0;

    MixerImpl() {
        clk->runFrom(0, steadyNs());
        voices.setFeeding(true);
        ask(true, OPEN_WAIT_NS);
    }

    // Asks the device's thread for a device (or none) and waits for it to
    // try, at most `waitNs`. SDL's silent driver asked for wants no device.
    void ask(bool device, int64_t waitNs) {
        if (!keeper.joinable()) {
            if (!device || dummyDriverAsked()) return;
            // Before the device's thread, and before SDL or the sound
            // server's library read the environment.
            setenv("PULSE_LATENCY_MSEC", kServerLatencyMs, 0);
            keeper = std::thread([this] { keep(); });
        }
        std::unique_lock<std::mutex> g(requestLock);
        wantDevice = device;
        const uint64_t mine = ++asked;
        requestWake.notify_all();
        answerWake.wait_for(g, std::chrono::nanoseconds(waitNs), [&] { return answered >= mine; });
    }

    void keep() {
        std::unique_lock<std::mutex> g(requestLock);
        for (;;) {
            if (answered < asked) {
                const uint64_t serving = asked;
                const bool want = wantDevice;
                g.unlock();
                if (!want) {
                    closeOutput();
                    retrying = false;
                } else if (device == 0 && !dummyDriverAsked()) {
                    lossNamed = false;
                    if (!openOutput())
                        named("no audio device could be opened (" + std::string(SDL_GetError()) + ")");
                }
                g.lock();
                answered = serving;
                answerWake.notify_all();
                continue;
            }
            if (wantDevice) {
                g.unlock();
                watchDevice();
                g.lock();
            }
            if (answered < asked) continue;
            requestWake.wait_for(g, WATCH_EVERY);
        }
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

    // Opens the device; false when none opened. The device's thread.
    bool openOutput() {
        if (!sdlAudioInit) {
            // The first time through the driver the environment names, or
            // SDL's own choice. When none starts, the subsystem is kept up
            // with its silent driver, so that later tries name their drivers
            // without SDL's hints, which the main thread may be changing.
            sdlAudioInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            if (!sdlAudioInit) {
                const std::string why = SDL_GetError();
                SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
                sdlAudioInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
                SDL_ResetHint(SDL_HINT_AUDIODRIVER);
                SDL_SetError("%s", why.c_str());
                return false;
            }
        } else {
            // Looking again: through the driver that was lost or, after a
            // start that found no device, only the sound servers, which may
            // have started since (ALSA says at length at every try that it
            // has no card).
            const std::string tried = !lostDriver.empty() ? lostDriver : kServerDrivers;
            if (SDL_AudioInit(tried.c_str()) != 0) return false;
        }
        const char* current = SDL_GetCurrentAudioDriver();
        if (!current || std::strcmp(current, "dummy") == 0) {
            SDL_SetError("no audio driver started");
            return false;
        }
        SDL_AudioSpec want{}, have{};
        want.freq = Mixer::SAMPLE_RATE;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = Mixer::DEVICE_BUFFER_FRAMES;
        want.callback = &MixerImpl::callback;
        want.userdata = this;
        const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (opened == 0) return false;
        device = opened;
        deviceFrames.store(have.samples ? int(have.samples) : Mixer::DEVICE_BUFFER_FRAMES);
        lastCallbackNs.store(steadyNs());
        firstCallback.store(true);
        retrying = false;
        lossNamed = false;
        lostDriver.clear();
        // Not while the manual clock was asked for in the meantime.
        Mixer::Clock expected = Mixer::Clock::PUMPED;
        if (!mode.compare_exchange_strong(expected, Mixer::Clock::DEVICE)) {
            closeOutput();
            return true;
        }
        SDL_PauseAudioDevice(device, 0);
        return true;
    }

    // May wait as long as the sound server keeps SDL's audio thread. The
    // device's thread.
    void closeOutput() {
        if (mode.load() == Mixer::Clock::DEVICE) mode.store(Mixer::Clock::PUMPED);
        if (device != 0) {
            const SDL_AudioDeviceID closing = device;
            device = 0;
            SDL_CloseAudioDevice(closing);
        }
    }

    // SDL's audio thread: mixes what the feeder has read, from where the
    // timeline is heard when the device comes back after a gap.
    static void callback(void* userdata, Uint8* stream, int len) {
        auto* self = static_cast<MixerImpl*>(userdata);
        const int frames = len / int(2 * sizeof(float));
        float* out = reinterpret_cast<float*>(stream);
        const int64_t now = steadyNs();
        self->lastCallbackNs.store(now, std::memory_order_relaxed);
        if (self->mode.load(std::memory_order_acquire) != Mixer::Clock::DEVICE) {
            std::memset(stream, 0, size_t(len));
            return;
        }
        if (self->clk->deviceTooFarAhead(self->voices.cursor(), now)) {
            // A server catching up after a stop: the sound waits for the clock.
            std::memset(stream, 0, size_t(len));
            if (!self->throttled.exchange(true)) self->clk->runFrom(self->clk->heardAt(now), now);
            return;
        }
        self->throttled.store(false, std::memory_order_relaxed);
        const bool first = self->firstCallback.exchange(false);
        const auto from = self->clk->deviceAsks(self->voices.cursor(), now, first);
        const int64_t mixed = self->voices.mix(out, frames, false, from);
        self->clk->deviceMixed(mixed, now);
    }

    // Notices a device that is gone, and looks for one again. The device's thread.
    void watchDevice() {
        const int64_t now = steadyNs();
        if (device != 0) {
            const bool stopped = SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED;
            if (!stopped && now - lastCallbackNs.load(std::memory_order_relaxed) < LOST_NS) return;
            if (const char* driver = SDL_GetCurrentAudioDriver()) lostDriver = driver;
            // The frame loop mixes from now on; the timeline goes on.
            mode.store(Mixer::Clock::PUMPED);
            named(stopped ? "the audio device was lost"
                          : "the audio device was lost (it stopped asking for sound)");
            closeOutput();
            return;
        }
        if (!retrying || now < nextRetryNs) return;
        nextRetryNs = now + RETRY_NS;
        if (!openOutput()) retrying = true;
    }

    // The frame loop: mixes up to the frame heard when no device plays.
    void pumpMix(int64_t now) {
        const Mixer::Clock m = mode.load(std::memory_order_acquire);
        const double heard = clk->heardAt(now);
        const bool silent = m == Mixer::Clock::PUMPED ||
                            now - lastCallbackNs.load(std::memory_order_relaxed) > SILENT_NS;
        if (!silent) {
            pumping = false;
            heardAtFrame = int64_t(std::floor(heard));
            return;
        }
        if (!pumping) {
            // From the frame last heard, at the mixer's own rate.
            pumping = true;
            clk->runFrom(heard, now);
        }
        const int64_t target = int64_t(std::floor(heard));
        heardAtFrame = target;
        std::optional<int64_t> from;
        if (target - voices.cursor() > CATCH_UP_FRAMES) from = target - CATCH_UP_FRAMES;
        while (voices.cursor() < target) {
            const int n = int(std::min<int64_t>(target - voices.cursor(), Mixer::BUFFER_FRAMES));
            voices.mix(scratch.data(), n, true, from);
            from.reset();
        }
    }

    // Where a start or a stop asked for now is placed on the timeline: a
    // fixed time past the frame heard. Main thread.
    int64_t placement(int64_t now) {
        if (mode.load() == Mixer::Clock::MANUAL) return voices.cursor();
        if (placedNs != INT64_MIN && now - placedNs >= 0 && now - placedNs < TOGETHER_NS) return placedFrame;
        placedNs = now;
        placedFrame = int64_t(std::floor(clk->heardAt(now))) + (pumping ? 0 : Mixer::startLeadFrames());
        return placedFrame;
    }

    void mixFrames(int frames, std::vector<float>* keep) {
        if (keep) keep->resize(size_t(frames) * 2);
        int done = 0;
        while (done < frames) {
            int n = std::min(frames - done, Mixer::BUFFER_FRAMES);
            float* dst = keep ? keep->data() + size_t(done) * 2 : scratch.data();
            voices.mix(dst, n, true);
            done += n;
        }
        clk->setExact(voices.cursor());
    }
};

MixerImpl& impl() {
    // Never destroyed: the audio thread may still call in while the process
    // exits, and the device's thread may be held by a sound server.
    static MixerImpl* m = new MixerImpl();
    return *m;
}

}  // namespace

int64_t ChannelState::framesAt(double timelineFrame) const {
    int64_t frame = 0, at = 0, run = 0, end = 0;
    lock.read([&] {
        frame = positionFrames.load(std::memory_order_relaxed);
        at = atFrame.load(std::memory_order_relaxed);
        run = runFrames.load(std::memory_order_relaxed);
        end = endFrame.load(std::memory_order_relaxed);
    });
    if (timelineFrame <= double(at)) {
        // Not heard yet: the frames before it, played in step.
        const int64_t first = firstFrame.load(std::memory_order_relaxed);
        const int64_t before = int64_t(std::ceil(double(at) - timelineFrame));
        return std::max(std::min(first, frame), frame - before);
    }
    const int64_t elapsed = int64_t(std::floor(timelineFrame - double(at)));
    const int64_t most = run >= 0 ? run : std::max<int64_t>(0, end - frame);
    return frame + std::min(elapsed, most);
}

int64_t ChannelState::playedFrames() const {
    if (!clock) return positionFrames.load();
    return framesAt(clock->heardAt(steadyNs()));
}

void ChannelState::storePosition(int64_t frame, int64_t at, int64_t run, int64_t end) {
    lock.write([&] {
        positionFrames.store(frame, std::memory_order_relaxed);
        atFrame.store(at, std::memory_order_relaxed);
        runFrames.store(run, std::memory_order_relaxed);
        endFrame.store(end, std::memory_order_relaxed);
    });
}

void Mixer::setManualClock(bool manual) {
    MixerImpl& m = impl();
    if (manual) {
        if (m.mode.load() == Clock::MANUAL) return;
        m.mode.store(Clock::MANUAL);
        m.ask(false, CLOSE_WAIT_NS);
        m.voices.setFeeding(false);
        m.clk->setExact(m.voices.cursor());
    } else {
        if (m.mode.load() != Clock::MANUAL) return;
        m.pumping = false;
        m.clk->runFrom(double(m.voices.cursor()), steadyNs());
        m.mode.store(Clock::PUMPED);
        m.voices.setFeeding(true);
        m.ask(true, OPEN_WAIT_NS);
    }
}

bool Mixer::isManualClock() { return impl().mode.load() == Clock::MANUAL; }

Mixer::Clock Mixer::clock() { return impl().mode.load(); }

std::vector<float> Mixer::advance(int frames) {
    MixerImpl& m = impl();
    std::vector<float> out;
    if (m.mode.load() != Clock::MANUAL || frames <= 0) return out;
    m.mixFrames(frames, &out);
    deliverCompletions();
    return out;
}

void Mixer::pump() {
    MixerImpl& m = impl();
    if (m.mode.load() != Clock::MANUAL) m.pumpMix(steadyNs());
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

int Mixer::startLeadFrames() {
    MixerImpl& m = impl();
    return m.mode.load() == Clock::DEVICE ? m.deviceFrames.load() + LEAD_MARGIN_FRAMES : 0;
}

bool Mixer::startVoice(std::shared_ptr<const AudioSource> source, int64_t startFrame, int plays,
                       std::shared_ptr<ChannelState> state, std::function<void()> onComplete) {
    MixerImpl& m = impl();
    // Voices that finished free their slots first; their completions follow in order.
    m.voices.takeCompletions(m.pending);
    VoiceStart when;
    when.joins = true;
    const int64_t now = steadyNs();
    when.at = m.placement(now);
    if (m.mode.load() == Clock::MANUAL) {
        when.heardFrom = when.heardTo = m.voices.cursor();
    } else {
        const int64_t heard = int64_t(std::floor(m.clk->heardAt(now)));
        // Positions were read this frame of the program, or, without a frame
        // loop, a moment ago.
        when.heardFrom = std::clamp(m.heardAtFrame, heard - JOIN_WINDOW_FRAMES, heard);
        when.heardTo = heard;
    }
    return m.voices.start(std::move(source), startFrame, plays, std::move(state), std::move(onComplete), when);
}

void Mixer::stopVoice(const std::shared_ptr<ChannelState>& state) {
    MixerImpl& m = impl();
    m.voices.stop(state, m.placement(steadyNs()));
}

}  // namespace displaykit
