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
#include <vector>

#include "displaykit/sound/AudioSource.h"
#include "displaykit/sound/MixerClock.h"
#include "displaykit/sound/MixerFeed.h"
#include "displaykit/sound/PipeWireOutput.h"
#include "displaykit/sound/PulseOutput.h"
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
// How often a missing device is looked for again, and how often the device
// is looked at.
constexpr int64_t RETRY_NS = 1'500 * MS;
constexpr auto WATCH_EVERY = std::chrono::milliseconds(100);
// How long the program waits for the device to open at the start (or after
// the manual clock), and to close for the manual clock. An open that takes
// longer goes on without the program: sound is silent until it returns.
constexpr int64_t OPEN_WAIT_NS = 3'000 * MS;
constexpr int64_t CLOSE_WAIT_NS = 2'000 * MS;
// How long a sound server may take to answer and open a stream.
constexpr int SERVER_WAIT_MS = 2'000;
// What a PulseAudio server is asked to hold of the program's sound, and how
// much of it it asks for at a time, unless the player sets
// PULSE_LATENCY_MSEC (libpulse reads it). The server splits the whole into
// its own latency, two requests and the stream's buffer: 24 ms with 7 ms
// requests leaves 5 ms to the server and as much to the buffer, rides over a
// late wake-up on a busy machine, and a sound is heard about 21 ms after it
// starts. Smaller requests cost the program and the server many more
// wake-ups a second (5 of 20 ms: about 1,440 together, against 800 here and
// 670 with 8 of 26 ms, which is heard 2 ms later), larger ones leave the
// server too little latency of its own (10 of 20 ms: 2,800).
constexpr int kServerLatencyMs = 24;
constexpr int kServerRequestMs = 7;
// The drivers of sound servers, which may start after the game: a device is
// looked for again only through them when none was there at the start.
const char* const kServerDrivers = "pulseaudio,pipewire";
// The outputs of the program's own, by the names of SDL's drivers for the
// same servers.
const char* const kPulseDriver = "pulseaudio";
const char* const kPipeWireDriver = "pipewire";

class MixerImpl {
public:
    VoiceMixer voices;
    const std::shared_ptr<MixerClock>& clk = voices.clock();
    MixerFeed feed{voices};
    std::atomic<Mixer::Clock> mode{Mixer::Clock::PUMPED};
    std::atomic<int> deviceFrames{Mixer::DEVICE_BUFFER_FRAMES};
    // SDL_AUDIODRIVER as the last request for a device was made (read on
    // the main thread), and as the device's thread serves it.
    std::string driverNamed, driverAsked;

    // The frame loop's side.
    std::vector<std::function<void()>> pending;  // completions for the main thread
    std::vector<float> scratch = std::vector<float>(size_t(Mixer::BUFFER_FRAMES) * 2);

    // The device's thread: it alone opens, watches and closes outputs, so
    // that no frame of the program waits on a sound server that does not
    // answer.
    std::mutex requestLock;
    std::condition_variable requestWake, answerWake;
    bool wantDevice = false;  // false: the manual clock wants none
    uint64_t asked = 0, answered = 0;
    std::thread keeper;
    // Owned by the device's thread.
    std::unique_ptr<SoundOutput> server;
    std::string serverDriver;  // the SDL driver's name for its server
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

    bool dummyDriverAsked() const { return driverAsked == "dummy"; }
    // Asks the device's thread for a device (or none) and waits for it to
    // try, at most `waitNs`. SDL's silent driver asked for wants no device.
    void ask(bool device, int64_t waitNs) {
        const char* named = std::getenv("SDL_AUDIODRIVER");
        const std::string driver = named ? named : "";
        if (!keeper.joinable()) {
            if (!device || driver == "dummy") return;
            keeper = std::thread([this] { keep(); });
        }
        std::unique_lock<std::mutex> g(requestLock);
        wantDevice = device;
        driverNamed = driver;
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
                driverAsked = driverNamed;
                g.unlock();
                if (!want) {
                    closeOutput();
                    retrying = false;
                } else if (device == 0 && !server && !dummyDriverAsked()) {
                    lossNamed = false;
                    std::string why;
                    if (!openOutput(why)) named("no audio device could be opened (" + why + ")");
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

    // The output opened plays, unless the manual clock was asked for in the
    // meantime. The device's thread.
    bool begin() {
        retrying = false;
        lossNamed = false;
        lostDriver.clear();
        Mixer::Clock expected = Mixer::Clock::PUMPED;
        if (!mode.compare_exchange_strong(expected, Mixer::Clock::DEVICE)) {
            closeOutput();
            return false;
        }
        return true;
    }

    // The calls of an output of the program's own into the mixer.
    SoundOutput::Calls outputCalls() {
        SoundOutput::Calls calls;
        calls.fill = [this](float* out, int frames, int64_t ns, int64_t held) {
            if (mode.load(std::memory_order_acquire) != Mixer::Clock::DEVICE) {
                std::memset(out, 0, size_t(frames) * 2 * sizeof(float));
                return voices.cursor();
            }
            return feed.deviceMix(out, frames, ns, held, false);
        };
        calls.room = [this](int64_t ns, int64_t most) {
            // Until the output plays, what it asks for: the frame loop moves the timeline.
            if (mode.load(std::memory_order_acquire) != Mixer::Clock::DEVICE) return most;
            return feed.room(ns, most);
        };
        calls.heard = [this](double frame, int64_t ns) {
            if (mode.load(std::memory_order_acquire) == Mixer::Clock::DEVICE) feed.deviceHeard(frame, ns);
        };
        return calls;
    }

    // The outputs of the program's own to try, in order: a PulseAudio server
    // (PipeWire's PulseAudio interface too), then PipeWire itself, or the one
    // SDL_AUDIODRIVER names; after a loss of one, that one. None for another
    // of SDL's drivers.
    std::vector<std::string> ownOutputs() const {
        const std::string& driver = !lostDriver.empty() ? lostDriver : driverAsked;
        if (driver.empty()) return {kPulseDriver, kPipeWireDriver};
        if (driver == kPulseDriver || driver == "pulse") return {kPulseDriver};
        if (driver == kPipeWireDriver) return {kPipeWireDriver};
        return {};
    }

    // Opens an output; false (with `why`) when none opened. The device's thread.
    bool openOutput(std::string& why) {
        const std::vector<std::string> own = ownOutputs();
        for (const std::string& driver : own) {
            std::string whyNot;
            feed.deviceOpened(steadyNs());
            if (driver == kPulseDriver)
                server = PulseOutput::open(outputCalls(), program_invocation_short_name, kServerLatencyMs,
                                           kServerRequestMs, SERVER_WAIT_MS, whyNot);
            else
                server = PipeWireOutput::open(outputCalls(), program_invocation_short_name,
                                              Mixer::DEVICE_BUFFER_FRAMES, SERVER_WAIT_MS, whyNot);
            if (server) {
                serverDriver = driver;
                deviceFrames.store(Mixer::DEVICE_BUFFER_FRAMES);
                feed.deviceOpened(steadyNs());
                begin();
                return true;
            }
            why += (why.empty() ? "" : "; ") + whyNot;
        }
        // A server was named, or lost: SDL's driver for it would find none either.
        if (!own.empty() && (!driverAsked.empty() || !lostDriver.empty())) return false;
        if (!sdlAudioInit) {
            // The first time through the driver the environment names, or
            // SDL's own choice. When none starts, the subsystem is kept up
            // with its silent driver, so that later tries name their drivers
            // without SDL's hints, which the main thread may be changing.
            sdlAudioInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            if (!sdlAudioInit) {
                why = SDL_GetError();
                SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
                sdlAudioInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
                SDL_ResetHint(SDL_HINT_AUDIODRIVER);
                return false;
            }
        } else {
            // Looking again: through the driver that was lost or, after a
            // start that found no device, only the sound servers, which may
            // have started since (ALSA says at length at every try that it
            // has no card): through the program's own outputs above, where
            // they were tried.
            if (lostDriver.empty() && !own.empty()) return false;
            const std::string tried = !lostDriver.empty() ? lostDriver : kServerDrivers;
            if (SDL_AudioInit(tried.c_str()) != 0) {
                why = SDL_GetError();
                return false;
            }
        }
        const char* current = SDL_GetCurrentAudioDriver();
        if (!current || std::strcmp(current, "dummy") == 0) {
            why = "no audio driver started";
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
        if (opened == 0) {
            why = SDL_GetError();
            return false;
        }
        device = opened;
        deviceFrames.store(have.samples ? int(have.samples) : Mixer::DEVICE_BUFFER_FRAMES);
        feed.deviceOpened(steadyNs());
        if (begin()) SDL_PauseAudioDevice(device, 0);
        return true;
    }

    // May wait as long as the sound server keeps SDL's audio thread. The
    // device's thread.
    void closeOutput() {
        if (mode.load() == Mixer::Clock::DEVICE) mode.store(Mixer::Clock::PUMPED);
        server.reset();
        if (device != 0) {
            const SDL_AudioDeviceID closing = device;
            device = 0;
            SDL_CloseAudioDevice(closing);
        }
    }

    // SDL's audio thread: mixes what the feeder has read. SDL says only what
    // it holds: the buffer it was given.
    static void callback(void* userdata, Uint8* stream, int len) {
        auto* self = static_cast<MixerImpl*>(userdata);
        const int frames = len / int(2 * sizeof(float));
        if (self->mode.load(std::memory_order_acquire) != Mixer::Clock::DEVICE) {
            std::memset(stream, 0, size_t(len));
            return;
        }
        self->feed.deviceMix(reinterpret_cast<float*>(stream), frames, steadyNs(),
                             self->deviceFrames.load(std::memory_order_relaxed), true);
    }

    // Notices a device that is gone, and looks for one again. The device's thread.
    void watchDevice() {
        const int64_t now = steadyNs();
        if (server || device != 0) {
            const bool stopped = server ? server->lost() : SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED;
            const int64_t last = feed.lastDeviceNs();
            if (!stopped && now - last < LOST_NS) return;
            if (server)
                lostDriver = serverDriver;
            else if (const char* driver = SDL_GetCurrentAudioDriver())
                lostDriver = driver;
            // The frame loop mixes from now on; the timeline goes on.
            mode.store(Mixer::Clock::PUMPED);
            named(stopped ? "the audio device was lost"
                          : "the audio device was lost (it stopped asking for sound)");
            closeOutput();
            return;
        }
        if (!retrying || now < nextRetryNs) return;
        nextRetryNs = now + RETRY_NS;
        std::string why;
        if (!openOutput(why)) retrying = true;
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

    bool deviceOn() const { return mode.load() == Mixer::Clock::DEVICE; }
    bool manual() const { return mode.load() == Mixer::Clock::MANUAL; }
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
    return framesAt(clock->heardNowExact());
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
    if (!m.manual()) m.feed.pump(steadyNs(), m.deviceOn());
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
    return int(m.feed.leadFrames(m.deviceOn()));
}

double Mixer::heardFrame() { return impl().clk->heardAt(steadyNs()); }

bool Mixer::startVoice(std::shared_ptr<const AudioSource> source, int64_t startFrame, int plays,
                       std::shared_ptr<ChannelState> state, std::function<void()> onComplete,
                       int64_t delayFrames) {
    MixerImpl& m = impl();
    // Voices that finished free their slots first; their completions follow in order.
    m.voices.takeCompletions(m.pending);
    const VoiceStart when = m.feed.start(steadyNs(), m.deviceOn(), m.manual(), delayFrames);
    return m.voices.start(std::move(source), startFrame, plays, std::move(state), std::move(onComplete), when);
}

void Mixer::stopVoice(const std::shared_ptr<ChannelState>& state) {
    MixerImpl& m = impl();
    m.voices.stop(state, m.feed.placement(steadyNs(), m.deviceOn(), m.manual()));
}

}  // namespace displaykit
