#include "displaykit/sound/VoiceMixer.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "displaykit/sound/AudioSource.h"
#include "displaykit/sound/Mixer.h"

namespace displaykit {

// Named, not anonymous: VoiceMixerImpl, declared in the header, holds these.
namespace voice_mixer_parts {

constexpr int64_t VOICE_RING = VoiceMixer::RING_FRAMES;
// Ends of plays read ahead and not yet mixed; a sound so short that more fit
// in its ring is read further only as they are mixed.
constexpr int VOICE_MARKS = 64;
// Frames read at start, before the voice plays: more than a device buffer.
constexpr int VOICE_PRIME_FRAMES = 4096;
// Frames read in one call of a reader, so that a stop waits only so long.
constexpr int VOICE_READ_FRAMES = 2048;

// Where a play of the sound ended in the ring: at `at` frames written, and
// whether it was the last play.
struct VoiceEndMark {
    int64_t at = 0;
    bool last = false;
};

struct RingVoice {
    // Reading side, under feedLock (the feeder, or the main thread).
    std::mutex feedLock;
    std::unique_ptr<AudioReader> reader;
    std::shared_ptr<const AudioSource> source;
    int64_t readPosition = 0;  // frame of the sound read next
    int64_t startFrame = 0;
    int playsLeft = 0;
    bool readDone = false;  // the last play's end is in the ring
    std::atomic<bool> feedable{false};

    // The ring: written under feedLock, mixed by the mixer. Counts only grow.
    std::unique_ptr<float[]> frames;
    std::atomic<int64_t> written{0};
    std::atomic<int64_t> consumed{0};
    std::array<VoiceEndMark, VOICE_MARKS> marks;
    std::atomic<int64_t> marksWritten{0};
    std::atomic<int64_t> marksRead{0};

    // Mixing side, under mixLock.
    bool inUse = false;  // the slot is taken, from start until freed
    bool mixing = false;
    bool finished = false;  // played out; its completion waits for the main thread
    uint64_t finishOrder = 0;
    int64_t position = 0;  // frame of the sound mixed next
    int64_t firstFrame = 0;
    std::shared_ptr<ChannelState> state;
    std::function<void()> onComplete;

    // Reads until the ring is full, the last play has ended, or `most`
    // frames were read. Under feedLock.
    void readAhead(int64_t most) {
        int64_t read = 0;
        const int64_t length = source ? source->frames() : 0;
        while (reader && !readDone && read < most) {
            const int64_t w = written.load(std::memory_order_relaxed);
            const int64_t space = VOICE_RING - (w - consumed.load(std::memory_order_acquire));
            if (space <= 0) return;
            if (marksWritten.load(std::memory_order_relaxed) - marksRead.load(std::memory_order_acquire) >=
                VOICE_MARKS)
                return;
            const int64_t at = w % VOICE_RING;
            const int want = int(std::min({space, VOICE_RING - at, int64_t(VOICE_READ_FRAMES), most - read}));
            const int n = reader->read(frames.get() + at * 2, want);
            readPosition += n;
            read += n;
            written.store(w + n, std::memory_order_release);
            if (n < want || readPosition >= length) {
                // The end of a play: loop back or finish.
                const bool last = !(--playsLeft > 0 && startFrame < length);
                if (!last) {
                    reader->seek(startFrame);
                    readPosition = startFrame;
                }
                const int64_t m = marksWritten.load(std::memory_order_relaxed);
                marks[size_t(m % VOICE_MARKS)] = {w + n, last};
                marksWritten.store(m + 1, std::memory_order_release);
                if (last) readDone = true;
            }
        }
    }

    // Drops the sound and empties the ring. Under feedLock, while not mixed.
    void clearReading() {
        feedable.store(false);
        reader.reset();
        source.reset();
        readDone = true;
        written.store(0);
        consumed.store(0);
        marksWritten.store(0);
        marksRead.store(0);
    }
};

void storeVoicePosition(ChannelState& s, int64_t frame, int64_t run, int64_t atNs) {
    const uint32_t v = s.version.load(std::memory_order_relaxed);
    s.version.store(v + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    s.positionFrames.store(frame, std::memory_order_relaxed);
    s.runFrames.store(run, std::memory_order_relaxed);
    s.mixedAtNs.store(atNs, std::memory_order_relaxed);
    s.version.store(v + 2, std::memory_order_release);
}

}  // namespace voice_mixer_parts

using namespace voice_mixer_parts;

class VoiceMixerImpl {
public:
    mutable std::mutex mixLock;  // held to mix a buffer and, briefly, to change voices
    std::array<RingVoice, VoiceMixer::MAX_VOICES> voices;
    int playing = 0;
    uint64_t finishCount = 0;

    std::mutex feederLock;
    std::condition_variable feederWake;
    bool feeding = false;
    bool quit = false;
    std::thread feeder;

    ~VoiceMixerImpl() {
        {
            std::lock_guard<std::mutex> g(feederLock);
            quit = true;
        }
        feederWake.notify_all();
        if (feeder.joinable()) feeder.join();
    }

    void feed() {
        // The device's thread runs above normal priority; the thread that
        // feeds it should not wait behind every busy process either. Not
        // through SDL, whose hints the main thread may be changing: where
        // the system refuses, the ring still holds a third of a second.
        setpriority(PRIO_PROCESS, id_t(gettid()), -10);
        std::unique_lock<std::mutex> g(feederLock);
        while (!quit) {
            if (!feeding) {
                feederWake.wait(g);
                continue;
            }
            g.unlock();
            bool any = false;
            for (auto& v : voices) {
                if (!v.feedable.load(std::memory_order_acquire)) continue;
                std::lock_guard<std::mutex> f(v.feedLock);
                if (!v.feedable.load(std::memory_order_relaxed)) continue;
                v.readAhead(VOICE_RING);
                any = true;
            }
            g.lock();
            // A device buffer is mixed every 10 to 50 ms: a few ms between
            // rounds keeps every ring nearly full.
            if (any)
                feederWake.wait_for(g, std::chrono::milliseconds(3));
            else
                feederWake.wait_for(g, std::chrono::milliseconds(50));
        }
    }

    // Frees a slot whose voice no longer mixes. Main thread, without mixLock.
    void release(RingVoice& v) {
        {
            std::lock_guard<std::mutex> f(v.feedLock);
            v.clearReading();
        }
        std::lock_guard<std::mutex> g(mixLock);
        v.inUse = false;
    }

    void mixVoice(RingVoice& v, float* out, int frames, bool readNow, std::optional<int64_t> deviceTimeNs) {
        if (readNow) {
            const int64_t held = v.written.load(std::memory_order_acquire) - v.consumed.load();
            if (held < frames) {
                std::lock_guard<std::mutex> f(v.feedLock);
                v.readAhead(VOICE_RING);
            }
        }
        ChannelState& s = *v.state;
        float vol = std::clamp(s.volume.load(std::memory_order_relaxed), 0.0f, 1.0f);
        float pan = std::clamp(s.pan.load(std::memory_order_relaxed), -1.0f, 1.0f);
        if (std::isnan(vol)) vol = 0;
        if (std::isnan(pan)) pan = 0;
        const float gl = vol * (pan > 0 ? 1.0f - pan : 1.0f);
        const float gr = vol * (pan < 0 ? 1.0f + pan : 1.0f);
        float peakL = 0, peakR = 0;
        bool finished = false, headKnown = false, runEnded = false;
        int64_t head = 0, run = 0;
        int done = 0;
        int64_t c = v.consumed.load(std::memory_order_relaxed);
        const int64_t w = v.written.load(std::memory_order_acquire);
        for (;;) {
            // Ends of plays reached at this frame: loop back or finish.
            int64_t limit = w;
            while (v.marksRead.load(std::memory_order_relaxed) <
                   v.marksWritten.load(std::memory_order_acquire)) {
                const int64_t m = v.marksRead.load(std::memory_order_relaxed);
                const VoiceEndMark mark = v.marks[size_t(m % VOICE_MARKS)];
                if (mark.at > c) {
                    limit = std::min(w, mark.at);
                    break;
                }
                v.marksRead.store(m + 1, std::memory_order_release);
                if (mark.last) {
                    finished = true;
                    break;
                }
                v.position = v.firstFrame;
                if (headKnown) runEnded = true;
            }
            if (finished || done == frames) break;
            const int n = int(std::min<int64_t>(frames - done, limit - c));
            if (n <= 0) break;  // the ring ran dry: the voice waits
            if (!headKnown) {
                head = v.position;
                headKnown = true;
            }
            if (!runEnded) run += n;
            float* dst = out + size_t(done) * 2;
            for (int i = 0; i < n; ++i) {
                const float* src = v.frames.get() + ((c + i) % VOICE_RING) * 2;
                const float l = src[0] * gl, r = src[1] * gr;
                dst[2 * i] += l;
                dst[2 * i + 1] += r;
                peakL = std::max(peakL, std::fabs(l));
                peakR = std::max(peakR, std::fabs(r));
            }
            c += n;
            done += n;
            v.position += n;
            v.consumed.store(c, std::memory_order_release);
        }
        if (!deviceTimeNs || !headKnown)
            storeVoicePosition(s, v.position, 0, 0);
        else
            storeVoicePosition(s, head, run, *deviceTimeNs);
        s.leftPeak.store(peakL, std::memory_order_relaxed);
        s.rightPeak.store(peakR, std::memory_order_relaxed);
        if (finished) {
            s.playing.store(false);
            v.mixing = false;
            v.finished = true;
            v.feedable.store(false, std::memory_order_relaxed);
            v.finishOrder = ++finishCount;
            --playing;
        }
    }
};

VoiceMixer::VoiceMixer() : impl_(std::make_unique<VoiceMixerImpl>()) {
    impl_->feeder = std::thread([m = impl_.get()] { m->feed(); });
}

VoiceMixer::~VoiceMixer() { stopAll(); }

bool VoiceMixer::start(std::shared_ptr<const AudioSource> source, int64_t startFrame, int plays,
                       std::shared_ptr<ChannelState> state, std::function<void()> onComplete) {
    VoiceMixerImpl& m = *impl_;
    // Opened before a slot is taken: a stream opens its file here, and may throw.
    startFrame = std::clamp<int64_t>(startFrame, 0, source->frames());
    auto reader = source->openReader();
    if (startFrame > 0) reader->seek(startFrame);
    RingVoice* slot = nullptr;
    {
        std::lock_guard<std::mutex> g(m.mixLock);
        for (auto& v : m.voices) {
            if (v.inUse) continue;
            v.inUse = true;
            slot = &v;
            break;
        }
    }
    if (!slot) return false;
    RingVoice& v = *slot;
    {
        // The slot is neither fed nor mixed yet: its first frames are read here.
        std::lock_guard<std::mutex> f(v.feedLock);
        if (!v.frames) v.frames = std::make_unique<float[]>(size_t(VOICE_RING) * 2);
        v.reader = std::move(reader);
        v.source = std::move(source);
        v.readPosition = startFrame;
        v.startFrame = startFrame;
        v.playsLeft = std::max(1, plays);
        v.readDone = false;
        v.readAhead(VOICE_PRIME_FRAMES);
        v.feedable.store(true, std::memory_order_release);
    }
    storeVoicePosition(*state, startFrame, 0, 0);
    state->leftPeak.store(0);
    state->rightPeak.store(0);
    state->playing.store(true);
    {
        std::lock_guard<std::mutex> g(m.mixLock);
        v.state = std::move(state);
        v.onComplete = std::move(onComplete);
        v.position = startFrame;
        v.firstFrame = startFrame;
        v.finished = false;
        v.mixing = true;
        ++m.playing;
    }
    m.feederWake.notify_one();
    return true;
}

void VoiceMixer::stop(const std::shared_ptr<ChannelState>& state) {
    VoiceMixerImpl& m = *impl_;
    RingVoice* found = nullptr;
    std::function<void()> drop;
    {
        std::lock_guard<std::mutex> g(m.mixLock);
        for (auto& v : m.voices) {
            if (v.mixing && v.state == state) {
                // The position stays at the frame heard as it stops.
                storeVoicePosition(*v.state, v.state->playedFrames(), 0, 0);
                v.state->playing.store(false);
                v.mixing = false;
                drop = std::move(v.onComplete);
                v.onComplete = nullptr;
                v.state.reset();
                --m.playing;
                found = &v;
                break;
            }
        }
    }
    if (found) m.release(*found);
}

void VoiceMixer::stopAll() {
    VoiceMixerImpl& m = *impl_;
    std::vector<RingVoice*> taken;
    std::vector<std::function<void()>> drop;
    taken.reserve(m.voices.size());
    drop.reserve(m.voices.size());
    {
        std::lock_guard<std::mutex> g(m.mixLock);
        for (auto& v : m.voices) {
            if (!v.mixing && !v.finished) continue;
            if (v.mixing) {
                v.state->playing.store(false);
                --m.playing;
            }
            v.mixing = v.finished = false;
            drop.push_back(std::move(v.onComplete));
            v.onComplete = nullptr;
            v.state.reset();
            taken.push_back(&v);
        }
    }
    for (RingVoice* v : taken) m.release(*v);
}

int VoiceMixer::playing() const {
    std::lock_guard<std::mutex> g(impl_->mixLock);
    return impl_->playing;
}

void VoiceMixer::mix(float* out, int frames, bool readNow, std::optional<int64_t> deviceTimeNs) {
    VoiceMixerImpl& m = *impl_;
    std::memset(out, 0, size_t(frames) * 2 * sizeof(float));
    std::lock_guard<std::mutex> g(m.mixLock);
    if (m.playing == 0) return;
    for (auto& v : m.voices)
        if (v.mixing) m.mixVoice(v, out, frames, readNow, deviceTimeNs);
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void VoiceMixer::takeCompletions(std::vector<std::function<void()>>& into) {
    VoiceMixerImpl& m = *impl_;
    std::vector<std::pair<uint64_t, RingVoice*>> done;
    done.reserve(m.voices.size());
    {
        std::lock_guard<std::mutex> g(m.mixLock);
        for (auto& v : m.voices) {
            if (!v.finished) continue;
            v.finished = false;
            v.state.reset();
            done.emplace_back(v.finishOrder, &v);
        }
    }
    std::sort(done.begin(), done.end());
    for (auto& [order, v] : done) {
        (void)order;
        if (v->onComplete) into.push_back(std::move(v->onComplete));
        v->onComplete = nullptr;
        m.release(*v);
    }
}

void VoiceMixer::setFeeding(bool on) {
    {
        std::lock_guard<std::mutex> g(impl_->feederLock);
        impl_->feeding = on;
    }
    impl_->feederWake.notify_all();
}

}  // namespace displaykit
