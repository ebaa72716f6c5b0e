#include "displaykit/sound/PulseOutput.h"

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "displaykit/sound/SoundThreadPriority.h"
#include "displaykit/sound/StreamRuns.h"
#include "displaykit/sound/StreamTiming.h"

namespace displaykit {

namespace pulse_output_parts {

constexpr int STREAM_RATE = 44100;
constexpr size_t FRAME_BYTES = 2 * sizeof(float);
constexpr int64_t TIMING_EVERY_NS = 100'000'000;
// A request not all written (the clock says the server holds enough) is
// written on this often as the clock moves on: a server that gets less than
// it asked for may not ask again, even once it has played all it has.
constexpr pa_usec_t OWED_AGAIN_USEC = 4'000;

int64_t pulseNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t realNowNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace pulse_output_parts

using namespace pulse_output_parts;

class PulseOutputImpl {
public:
    PulseOutput::Calls calls;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    std::atomic<bool> lost{false};
    // The loop's thread alone.
    int64_t written = 0;  // stream frames written
    StreamRuns runs;
    bool prioritySet = false;
    int64_t timingAskedNs = 0;
    StreamTiming timing{STREAM_RATE};
    bool sinkLatencySaid = false;
    pa_time_event* owedAgain = nullptr;

    ~PulseOutputImpl() {
        if (!loop) return;
        pa_threaded_mainloop_lock(loop);
        if (owedAgain) pa_threaded_mainloop_get_api(loop)->time_free(owedAgain);
        if (stream) {
            pa_stream_set_write_callback(stream, nullptr, nullptr);
            pa_stream_set_latency_update_callback(stream, nullptr, nullptr);
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
        if (context) {
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        pa_threaded_mainloop_unlock(loop);
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
    }

    // The stream frame the server's sink takes at `ns`, once the server has
    // said: its read index, which runs ahead of the frame it says it plays
    // by the sink's own latency (a monitor of the sink has the frame as it
    // is taken); or, from a server that says no sink latency and hands its
    // graph a quantum at a time, a quantum behind the index.
    bool playedNow(int64_t& frame, int64_t ns) {
        if (!timing.known()) return false;
        const double at = sinkLatencySaid ? timing.takenAt(ns) : timing.playedAt(ns);
        frame = std::min<int64_t>(int64_t(at), written);
        return true;
    }

    // A timing report: the read index as the server said it, at the
    // server's time of saying, on the steady clock.
    void noteTiming(int64_t ns) {
        const pa_timing_info* t = pa_stream_get_timing_info(stream);
        if (!t || t->read_index_corrupt) return;
        const int64_t said = int64_t(t->timestamp.tv_sec) * 1'000'000'000 + int64_t(t->timestamp.tv_usec) * 1000;
        const int64_t at = std::min(ns, ns - (realNowNs() - said));
        timing.report(t->read_index / int64_t(FRAME_BYTES), at, t->playing != 0);
        sinkLatencySaid = t->sink_usec > 0;
    }

    void tellHeard(int64_t ns) {
        int64_t played = 0;
        // Nothing is said while the server has played all it was given (an
        // underrun, or a server that took its first frames at once and
        // sleeps): the clock runs on by itself, and the next request joins it.
        if (runs.empty() || !playedNow(played, ns) || played >= written) return;
        calls.heard(std::floor(runs.timelineOf(double(played))), ns);
    }

    void write(size_t bytes) {
        const int64_t now = pulseNowNs();
        if (!prioritySet) {
            prioritySet = true;
            raiseSoundThreadPriority();
        }
        // A server that asks for more than it is to hold (one let go after a
        // stop, whose sink makes up the time it lost at once) is given only
        // up to twice that past the frame heard: the time it lost was
        // silence, and the sound goes on where it is heard, not seconds
        // ahead of it. It asks again as the clock moves on.
        int64_t target = STREAM_RATE / 10;
        if (const pa_buffer_attr* a = pa_stream_get_buffer_attr(stream)) target = int64_t(a->tlength / FRAME_BYTES);
        bytes = std::min(bytes, size_t(std::max<int64_t>(0, calls.room(now, 2 * target))) * FRAME_BYTES);
        // What the server holds before these frames: by its timing or, while
        // it says it has played all it was given (a new stream, an underrun),
        // what it asks for now, which it then holds.
        int64_t played = 0;
        const bool timed = playedNow(played, now) && played < written;
        const int64_t before = timed ? written - played : int64_t(bytes / FRAME_BYTES);
        const int64_t from = written;
        while (bytes >= FRAME_BYTES) {
            void* data = nullptr;
            size_t n = bytes;
            if (pa_stream_begin_write(stream, &data, &n) != 0 || !data || n < FRAME_BYTES) break;
            const int frames = int(std::min(n, bytes) / FRAME_BYTES);
            const int64_t first = calls.fill(static_cast<float*>(data), frames, now, before + (written - from));
            runs.wrote(written, first, frames);
            if (pa_stream_write(stream, data, size_t(frames) * FRAME_BYTES, nullptr, 0, PA_SEEK_RELATIVE) != 0) {
                lost.store(true);
                break;
            }
            written += frames;
            bytes -= size_t(frames) * FRAME_BYTES;
        }
        // What the clock held back is written as it moves on.
        const size_t owed = pa_stream_writable_size(stream);
        if (owed != size_t(-1) && owed >= FRAME_BYTES && !lost.load()) {
            const pa_usec_t at = pa_rtclock_now() + OWED_AGAIN_USEC;
            if (owedAgain)
                pa_context_rttime_restart(context, owedAgain, at);
            else
                owedAgain = pa_context_rttime_new(context, at, &PulseOutputImpl::onOwed, this);
        }
        // The server's own latency may change (another stream, a monitor
        // read, an underrun): its timing is asked for a few times a second
        // rather than at libpulse's pace, which slows to every 1.5 s.
        if (now - timingAskedNs > TIMING_EVERY_NS) {
            timingAskedNs = now;
            if (pa_operation* o = pa_stream_update_timing_info(stream, nullptr, nullptr)) pa_operation_unref(o);
        }
        tellHeard(now);
    }

    static void onContextState(pa_context* c, void* self) {
        auto* me = static_cast<PulseOutputImpl*>(self);
        const pa_context_state_t s = pa_context_get_state(c);
        if (s == PA_CONTEXT_FAILED || s == PA_CONTEXT_TERMINATED) me->lost.store(true);
        pa_threaded_mainloop_signal(me->loop, 0);
    }
    static void onStreamState(pa_stream* s, void* self) {
        auto* me = static_cast<PulseOutputImpl*>(self);
        const pa_stream_state_t st = pa_stream_get_state(s);
        if (st == PA_STREAM_FAILED || st == PA_STREAM_TERMINATED) me->lost.store(true);
        pa_threaded_mainloop_signal(me->loop, 0);
    }
    static void onWrite(pa_stream*, size_t bytes, void* self) { static_cast<PulseOutputImpl*>(self)->write(bytes); }
    static void onTiming(pa_stream*, void* self) {
        auto* me = static_cast<PulseOutputImpl*>(self);
        const int64_t now = pulseNowNs();
        me->noteTiming(now);
        me->tellHeard(now);
    }
    static void onOwed(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
        auto* me = static_cast<PulseOutputImpl*>(self);
        if (!me->stream || pa_stream_get_state(me->stream) != PA_STREAM_READY) return;
        const size_t owed = pa_stream_writable_size(me->stream);
        if (owed != size_t(-1) && owed >= FRAME_BYTES) me->write(owed);
    }
};

PulseOutput::PulseOutput(std::unique_ptr<PulseOutputImpl> impl) : impl_(std::move(impl)) {}

PulseOutput::~PulseOutput() = default;

bool PulseOutput::lost() const { return impl_->lost.load(std::memory_order_relaxed); }

std::unique_ptr<PulseOutput> PulseOutput::open(Calls calls, const std::string& name, int latencyMs,
                                               int requestMs, int waitMs, std::string& why) {
    auto impl = std::make_unique<PulseOutputImpl>();
    PulseOutputImpl& m = *impl;
    m.calls = std::move(calls);
    m.loop = pa_threaded_mainloop_new();
    if (!m.loop) {
        why = "no PulseAudio main loop";
        return nullptr;
    }
    m.context = pa_context_new(pa_threaded_mainloop_get_api(m.loop), name.c_str());
    if (!m.context) {
        why = "no PulseAudio context";
        return nullptr;
    }
    pa_context_set_state_callback(m.context, &PulseOutputImpl::onContextState, &m);
    if (pa_context_connect(m.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        why = std::string("no PulseAudio server (") + pa_strerror(pa_context_errno(m.context)) + ")";
        return nullptr;
    }
    if (pa_threaded_mainloop_start(m.loop) < 0) {
        why = "the PulseAudio main loop did not start";
        return nullptr;
    }
    // Waits without a timeout of libpulse's own: the loop is let go and
    // looked at every few milliseconds until the deadline.
    const int64_t deadline = pulseNowNs() + int64_t(waitMs) * 1'000'000;
    auto waitFor = [&](auto ready) {
        pa_threaded_mainloop_lock(m.loop);
        for (;;) {
            const int r = ready();
            if (r != 0 || pulseNowNs() > deadline) {
                pa_threaded_mainloop_unlock(m.loop);
                return r > 0;
            }
            pa_threaded_mainloop_unlock(m.loop);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            pa_threaded_mainloop_lock(m.loop);
        }
    };
    const bool connected = waitFor([&] {
        const pa_context_state_t s = pa_context_get_state(m.context);
        return s == PA_CONTEXT_READY ? 1 : (s == PA_CONTEXT_FAILED || s == PA_CONTEXT_TERMINATED) ? -1 : 0;
    });
    if (!connected) {
        pa_threaded_mainloop_lock(m.loop);
        why = std::string("no PulseAudio server (") + pa_strerror(pa_context_errno(m.context)) + ")";
        pa_threaded_mainloop_unlock(m.loop);
        return nullptr;
    }
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_FLOAT32NE;
    spec.rate = STREAM_RATE;
    spec.channels = 2;
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(pa_usec_to_bytes(pa_usec_t(latencyMs) * 1000, &spec));
    // Playing starts with the first frames written, and again with the
    // first after an underrun (the server's own choice waits for a byte more
    // than it asks for at first).
    attr.prebuf = uint32_t(FRAME_BYTES);
    attr.minreq = uint32_t(pa_usec_to_bytes(pa_usec_t(requestMs) * 1000, &spec));
    attr.fragsize = uint32_t(-1);
    pa_threaded_mainloop_lock(m.loop);
    m.stream = pa_stream_new(m.context, name.c_str(), &spec, nullptr);
    bool made = m.stream != nullptr;
    if (made) {
        pa_stream_set_state_callback(m.stream, &PulseOutputImpl::onStreamState, &m);
        pa_stream_set_write_callback(m.stream, &PulseOutputImpl::onWrite, &m);
        pa_stream_set_latency_update_callback(m.stream, &PulseOutputImpl::onTiming, &m);
        // The frame played is counted from the server's reports (StreamTiming),
        // not libpulse's interpolation, whose fitted rate swings for seconds.
        const auto flags = pa_stream_flags_t(PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
        made = pa_stream_connect_playback(m.stream, nullptr, &attr, flags, nullptr, nullptr) == 0;
    }
    if (!made) why = std::string("no PulseAudio stream (") + pa_strerror(pa_context_errno(m.context)) + ")";
    pa_threaded_mainloop_unlock(m.loop);
    if (!made) return nullptr;
    const bool ready = waitFor([&] {
        const pa_stream_state_t s = pa_stream_get_state(m.stream);
        return s == PA_STREAM_READY ? 1 : (s == PA_STREAM_FAILED || s == PA_STREAM_TERMINATED) ? -1 : 0;
    });
    if (!ready) {
        pa_threaded_mainloop_lock(m.loop);
        why = std::string("the PulseAudio stream did not open (") + pa_strerror(pa_context_errno(m.context)) + ")";
        pa_threaded_mainloop_unlock(m.loop);
        return nullptr;
    }
    return std::unique_ptr<PulseOutput>(new PulseOutput(std::move(impl)));
}

}  // namespace displaykit
