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
#include "displaykit/sound/InheritingMutex.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/sound/MixerClock.h"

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
    int64_t nextAt = 0;    // the timeline frame `position` is due at
    int64_t startAt = 0;   // the timeline frame its first frame is mixed at
    int64_t startHeard = 0;  // the timeline frame heard when it was started
    bool inStep = false;   // passes over what it is late for (begun, or joined)
    // Stopped: mixed up to the timeline frame `stopAt`, then let go; its
    // channel no longer hears from it.
    bool stopping = false;
    int64_t stopAt = 0;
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

// What one run through a voice's ring took: its first frame of the sound,
// the frames in order from it before a loop cut them, and whether the voice
// ended.
struct Taken {
    int64_t frames = 0;
    int64_t head = 0;
    int64_t run = 0;
    bool any = false;
    bool runEnded = false;
    bool finished = false;
    float peakL = 0, peakR = 0;
};

// Takes up to `want` frames from the ring, mixing them into `dst` with the
// gains, or passing over them without `dst`. Under mixLock.
Taken takeFrames(RingVoice& v, float* dst, int64_t want, float gl, float gr) {
    Taken t;
    int64_t c = v.consumed.load(std::memory_order_relaxed);
    const int64_t w = v.written.load(std::memory_order_acquire);
    for (;;) {
        // Ends of plays reached at this frame: loop back or finish.
        int64_t limit = w;
        while (v.marksRead.load(std::memory_order_relaxed) < v.marksWritten.load(std::memory_order_acquire)) {
            const int64_t m = v.marksRead.load(std::memory_order_relaxed);
            const VoiceEndMark mark = v.marks[size_t(m % VOICE_MARKS)];
            if (mark.at > c) {
                limit = std::min(w, mark.at);
                break;
            }
            v.marksRead.store(m + 1, std::memory_order_release);
            if (mark.last) {
                t.finished = true;
                break;
            }
            v.position = v.firstFrame;
            if (t.any) t.runEnded = true;
        }
        if (t.finished || t.frames == want) break;
        const int n = int(std::min<int64_t>(want - t.frames, limit - c));
        if (n <= 0) break;  // the ring ran dry
        if (!t.any) {
            t.head = v.position;
            t.any = true;
        }
        if (!t.runEnded) t.run += n;
        if (dst) {
            float* out = dst + size_t(t.frames) * 2;
            for (int i = 0; i < n; ++i) {
                const float* src = v.frames.get() + ((c + i) % VOICE_RING) * 2;
                const float l = src[0] * gl, r = src[1] * gr;
                out[2 * i] += l;
                out[2 * i + 1] += r;
                t.peakL = std::max(t.peakL, std::fabs(l));
                t.peakR = std::max(t.peakR, std::fabs(r));
            }
        }
        c += n;
        t.frames += n;
        v.position += n;
        v.consumed.store(c, std::memory_order_release);
    }
    return t;
}

// A start of a frame up to a millisecond below a voice's position is a start
// at that position: positions are told in whole milliseconds.
constexpr int64_t JOIN_SLACK = Mixer::SAMPLE_RATE / 1000 + 1;

}  // namespace voice_mixer_parts

using namespace voice_mixer_parts;

class VoiceMixerImpl {
public:
    mutable InheritingMutex mixLock;  // held to mix a buffer and, briefly, to change voices
    std::array<RingVoice, VoiceMixer::MAX_VOICES> voices;
    int playing = 0;
    uint64_t finishCount = 0;
    // The next timeline frame to mix, written under mixLock.
    std::atomic<int64_t> cursor{0};
    std::shared_ptr<MixerClock> clock = std::make_shared<MixerClock>();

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
            // A ring holds a third of a second: a round every 25 ms keeps
            // each nearly full, and wakes the machine seldom.
            if (any)
                feederWake.wait_for(g, std::chrono::milliseconds(25));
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
        std::lock_guard<InheritingMutex> g(mixLock);
        v.inUse = false;
    }

    // Mixes the voice's part of the timeline frames [from, from + frames).
    // Under mixLock.
    void mixVoice(RingVoice& v, float* out, int64_t from, int frames, bool readNow) {
        if (v.stopping && v.stopAt < from + frames) {
            if (v.stopAt <= std::max(from, v.nextAt)) {
                endVoice(v);
                return;
            }
            frames = int(v.stopAt - from);
        }
        if (v.nextAt >= from + frames) return;  // not yet
        if (readNow) {
            const int64_t held = v.written.load(std::memory_order_acquire) - v.consumed.load();
            if (held < frames + std::max<int64_t>(0, from - v.nextAt)) {
                std::lock_guard<std::mutex> f(v.feedLock);
                v.readAhead(VOICE_RING);
            }
        }
        ChannelState& s = *v.state;
        int64_t offset = v.nextAt - from;
        Taken passed;
        if (offset < 0) {
            // Late (the timeline passed over a gap, or the ring was short):
            // the voice passes over what it is late for and stays in step,
            // begun or not, so that its position never steps back.
            passed = takeFrames(v, nullptr, -offset, 0, 0);
            if (passed.frames < -offset && !passed.finished) {
                // The ring ran dry: what is due is passed over as it comes.
                v.nextAt += passed.frames;
                if (!v.stopping) {
                    s.storePosition(v.position, v.nextAt, -1, v.source ? v.source->frames() : 0);
                    s.leftPeak.store(0, std::memory_order_relaxed);
                    s.rightPeak.store(0, std::memory_order_relaxed);
                }
                return;
            }
            offset = 0;
        }
        float vol = std::clamp(s.volume.load(std::memory_order_relaxed), 0.0f, 1.0f);
        float pan = std::clamp(s.pan.load(std::memory_order_relaxed), -1.0f, 1.0f);
        if (std::isnan(vol)) vol = 0;
        if (std::isnan(pan)) pan = 0;
        const float gl = vol * (pan > 0 ? 1.0f - pan : 1.0f);
        const float gr = vol * (pan < 0 ? 1.0f + pan : 1.0f);
        Taken t;
        if (!passed.finished) t = takeFrames(v, out + size_t(offset) * 2, frames - offset, gl, gr);
        t.finished = t.finished || passed.finished;
        v.inStep = true;
        v.nextAt = from + offset + t.frames;
        if (v.stopping) {
            if (t.finished || v.nextAt >= v.stopAt) endVoice(v);
            return;
        }
        const int64_t end = v.source ? v.source->frames() : 0;
        if (t.any)
            s.storePosition(t.head, from + offset, t.runEnded || t.finished ? t.run : -1, end);
        else if (!t.finished)  // dry: in step, from where the feeder is to go on
            s.storePosition(v.position, from + offset, -1, end);
        s.leftPeak.store(t.peakL, std::memory_order_relaxed);
        s.rightPeak.store(t.peakR, std::memory_order_relaxed);
        if (t.finished) {
            if (!t.any) s.storePosition(v.position, 0, 0, end);
            s.playing.store(false);
            --playing;
            endVoice(v);
        }
    }

    // A voice done mixing: its slot waits for the main thread, which runs
    // its completion, if any. Under mixLock.
    void endVoice(RingVoice& v) {
        v.mixing = false;
        v.finished = true;
        v.feedable.store(false, std::memory_order_relaxed);
        v.finishOrder = ++finishCount;
    }

    // The playing voice whose position a start at `frame` joins, if any. Under mixLock.
    RingVoice* joined(int64_t frame, const VoiceStart& when) {
        if (!when.joins) return nullptr;
        RingVoice* best = nullptr;
        int64_t bestGap = 0;
        for (auto& v : voices) {
            if (!v.mixing || v.stopping || !v.state) continue;
            const int64_t from = v.state->framesAt(double(when.heardFrom));
            const int64_t to = v.state->framesAt(double(when.heardTo));
            if (frame > to || frame < from - JOIN_SLACK) continue;
            // At the very start only a voice started in this frame of the
            // program (a song's instrumental before its vocals, however long
            // its file took to open): an effect from its first frame does
            // not join a song, nor a play of its own, begun before, however
            // far past the frame heard that was placed.
            if (frame == 0 && v.startHeard < when.heardFrom) continue;
            const int64_t gap = to - frame;
            if (!best || gap < bestGap) best = &v, bestGap = gap;
        }
        return best;
    }
};

VoiceMixer::VoiceMixer() : impl_(std::make_unique<VoiceMixerImpl>()) {
    impl_->feeder = std::thread([m = impl_.get()] { m->feed(); });
}

VoiceMixer::~VoiceMixer() { stopAll(); }

bool VoiceMixer::start(std::shared_ptr<const AudioSource> source, int64_t startFrame, int plays,
                       std::shared_ptr<ChannelState> state, std::function<void()> onComplete,
                       const VoiceStart& when) {
    VoiceMixerImpl& m = *impl_;
    startFrame = std::clamp<int64_t>(startFrame, 0, source->frames());
    RingVoice* slot = nullptr;
    RingVoice* held = nullptr;
    int64_t at = when.at;
    bool inStep = false;
    {
        std::lock_guard<InheritingMutex> g(m.mixLock);
        if (RingVoice* with = m.joined(startFrame, when)) {
            // From that voice's next frame, where it is to be mixed: a voice
            // of this sound stopping for this one hands over there.
            at = with->nextAt;
            startFrame = std::min(with->position, source->frames());
            inStep = true;
        }
        for (auto& v : m.voices) {
            if (v.inUse) continue;
            v.inUse = true;
            slot = &v;
            break;
        }
        // A voice of this sound stopping in step with this one plays on
        // until this one is read and mixed in its place.
        if (slot && inStep)
            for (auto& v : m.voices)
                if (v.mixing && v.stopping && v.source == source && v.inStep &&
                    v.position - v.nextAt == startFrame - at) {
                    v.stopAt = INT64_MAX;
                    held = &v;
                    break;
                }
    }
    if (!slot) return false;
    // Opened outside the lock: a stream opens its file here, and may throw.
    std::unique_ptr<AudioReader> reader;
    try {
        reader = source->openReader();
        if (startFrame > 0) reader->seek(startFrame);
    } catch (...) {
        std::lock_guard<InheritingMutex> g(m.mixLock);
        slot->inUse = false;
        if (held && held->mixing && held->stopping) held->stopAt = m.cursor.load(std::memory_order_relaxed);
        throw;
    }
    RingVoice& v = *slot;
    const int64_t length = source->frames();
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
    state->clock = m.clock;
    state->firstFrame.store(startFrame);
    state->leftPeak.store(0);
    state->rightPeak.store(0);
    state->playing.store(true);
    {
        std::lock_guard<InheritingMutex> g(m.mixLock);
        // Never before the frames mixed already: such a start is heard late,
        // or, placed ahead, keeps in step from the next frame mixed.
        if (!inStep && !when.keepsStep) at = std::max(at, m.cursor.load(std::memory_order_relaxed));
        // The voice held for this one stops where this one goes on.
        if (held && held->mixing && held->stopping)
            held->stopAt = std::max(at, m.cursor.load(std::memory_order_relaxed));
        state->storePosition(startFrame, at, -1, length);
        v.state = std::move(state);
        v.onComplete = std::move(onComplete);
        v.position = startFrame;
        v.firstFrame = startFrame;
        v.nextAt = v.startAt = at;
        v.startHeard = when.heardTo;
        v.inStep = inStep;
        v.stopping = false;
        v.finished = false;
        v.mixing = true;
        ++m.playing;
    }
    m.feederWake.notify_one();
    return true;
}

void VoiceMixer::stop(const std::shared_ptr<ChannelState>& state, int64_t at) {
    VoiceMixerImpl& m = *impl_;
    std::function<void()> drop;
    {
        std::lock_guard<InheritingMutex> g(m.mixLock);
        for (auto& v : m.voices) {
            if (v.mixing && !v.stopping && v.state == state) {
                // Mixed on to the frame of the timeline it is stopped at (at
                // least to the frames mixed); the position it keeps is the
                // frame after the last one heard, where a play from it goes on.
                at = std::max(at, m.cursor.load(std::memory_order_relaxed));
                const int64_t kept = std::max(v.state->framesAt(double(at)), v.state->playedFrames());
                v.state->storePosition(kept, 0, 0, 0);
                if (v.state->stoppedAt) v.state->stoppedAt->store(kept);
                v.state->playing.store(false);
                drop = std::move(v.onComplete);
                v.onComplete = nullptr;
                --m.playing;
                // Then let go by the main thread.
                v.stopping = true;
                v.stopAt = at;
                break;
            }
        }
    }
}

void VoiceMixer::stopAll() {
    VoiceMixerImpl& m = *impl_;
    std::vector<RingVoice*> taken;
    std::vector<std::function<void()>> drop;
    taken.reserve(m.voices.size());
    drop.reserve(m.voices.size());
    {
        std::lock_guard<InheritingMutex> g(m.mixLock);
        for (auto& v : m.voices) {
            if (!v.mixing && !v.finished) continue;
            if (v.mixing && !v.stopping) {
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
    std::lock_guard<InheritingMutex> g(impl_->mixLock);
    return impl_->playing;
}

int64_t VoiceMixer::mix(float* out, int frames, bool readNow, std::optional<int64_t> from) {
    VoiceMixerImpl& m = *impl_;
    std::memset(out, 0, size_t(frames) * 2 * sizeof(float));
    std::lock_guard<InheritingMutex> g(m.mixLock);
    int64_t first = m.cursor.load(std::memory_order_relaxed);
    if (from && *from > first) first = *from;
    m.cursor.store(first + frames, std::memory_order_release);
    // Stopped voices mix on to their stop, though no channel plays them.
    for (auto& v : m.voices)
        if (v.mixing) m.mixVoice(v, out, first, frames, readNow);
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    return first;
}

int64_t VoiceMixer::cursor() const { return impl_->cursor.load(std::memory_order_acquire); }

const std::shared_ptr<MixerClock>& VoiceMixer::clock() const { return impl_->clock; }

void VoiceMixer::takeCompletions(std::vector<std::function<void()>>& into) {
    VoiceMixerImpl& m = *impl_;
    std::vector<std::pair<uint64_t, RingVoice*>> done;
    done.reserve(m.voices.size());
    {
        std::lock_guard<InheritingMutex> g(m.mixLock);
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
