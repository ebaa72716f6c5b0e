#include "displaykit/sound/PipeWireOutput.h"

#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>
#include <spa/pod/builder.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "displaykit/sound/SoundThreadPriority.h"
#include "displaykit/sound/StreamRuns.h"

namespace displaykit {

namespace {

int64_t pipeWireNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

class PipeWireOutputImpl {
public:
    static constexpr int STREAM_RATE = 44100;
    static constexpr uint32_t FRAME_BYTES = 2 * sizeof(float);
    // A cycle whose frames were due to be heard this long ago (about four of
    // the stream's quanta) belongs to a graph making up for lost time.
    static constexpr int64_t CATCHING_UP_NS = 25'000'000;

    SoundOutput::Calls calls;
    pw_thread_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    pw_stream* stream = nullptr;
    spa_hook coreListener{}, streamListener{};
    pw_core_events coreEvents{};
    pw_stream_events streamEvents{};
    std::atomic<bool> lost{false};
    std::atomic<bool> linked{false};
    // The graph's thread alone.
    int64_t written = 0;  // stream frames written
    StreamRuns runs;
    bool prioritySet = false;
    int quantumFrames = 0;
    int64_t silentTo = 0;  // the stream frame after the last of silence

    ~PipeWireOutputImpl() {
        if (!loop) return;
        pw_thread_loop_lock(loop);
        if (stream) {
            spa_hook_remove(&streamListener);
            pw_stream_destroy(stream);
        }
        if (core) {
            spa_hook_remove(&coreListener);
            pw_core_disconnect(core);
        }
        pw_thread_loop_unlock(loop);
        pw_thread_loop_stop(loop);
        if (context) pw_context_destroy(context);
        pw_thread_loop_destroy(loop);
    }

    // The graph's cycle: the frames it asks for are mixed, and the frame
    // heard now is said from the server's time of the cycle: the next frame
    // written is heard its delay to the device after the cycle's time, past
    // what the stream and its resampler still hold.
    void process() {
        const int64_t now = pipeWireNowNs();
        if (!prioritySet) {
            prioritySet = true;
            raiseSoundThreadPriority();
        }
        pw_buffer* b = pw_stream_dequeue_buffer(stream);
        if (!b) return;
        spa_data& d = b->buffer->datas[0];
        auto* out = static_cast<float*>(d.data);
        // What the graph asks for this cycle; a server that does not say is
        // given the quantum the stream asked for.
        const int64_t asked = b->requested > 0 ? int64_t(b->requested) : quantumFrames;
        const int frames = out ? int(std::min<int64_t>(d.maxsize / FRAME_BYTES, asked)) : 0;
        pw_time t{};
        const bool timed = pw_stream_get_time_n(stream, &t, sizeof t) == 0 && t.now != 0 && t.rate.denom != 0;
        double aheadNs = 0;
        if (timed) {
            const double delayNs = double(t.delay) * 1e9 * double(t.rate.num) / double(t.rate.denom);
            const double heldFrames = double(t.queued / FRAME_BYTES) + double(t.buffered);
            aheadNs = double(t.now - now) + delayNs + heldFrames * 1e9 / STREAM_RATE;
        }
        // A server let go after a stop runs the cycles it missed one after
        // another, their frames heard at times long past: they are given
        // silence, nothing is mixed for them and nothing said, and the
        // mixer's clock goes on at its pace until the graph is back on time,
        // where the frames the server lost are passed over.
        const bool catchingUp = timed && aheadNs < -double(CATCHING_UP_NS);
        // Stream frames written before these and not yet heard.
        const double before = std::max(0.0, aheadNs) * STREAM_RATE / 1e9;
        if (catchingUp) {
            if (out) std::memset(out, 0, size_t(frames) * FRAME_BYTES);
            silentTo = written + frames;
        } else if (frames > 0) {
            runs.wrote(written, calls.fill(out, frames, now, int64_t(before)), frames);
        }
        d.chunk->offset = 0;
        d.chunk->stride = int32_t(FRAME_BYTES);
        d.chunk->size = uint32_t(frames) * FRAME_BYTES;
        pw_stream_queue_buffer(stream, b);
        const int64_t from = written;
        written += frames;
        // Nothing is said before the stream's first frame is heard, nor of
        // the silence a catching-up graph was given.
        const double played = double(from) - before;
        if (!timed || runs.empty() || played < double(silentTo)) return;
        calls.heard(runs.timelineOf(played), now);
    }

    static void onProcess(void* self) { static_cast<PipeWireOutputImpl*>(self)->process(); }
    static void onStreamState(void* self, pw_stream_state, pw_stream_state state, const char*) {
        auto* me = static_cast<PipeWireOutputImpl*>(self);
        if (state == PW_STREAM_STATE_ERROR || (state == PW_STREAM_STATE_UNCONNECTED && me->linked.load()))
            me->lost.store(true);
        if (state == PW_STREAM_STATE_PAUSED || state == PW_STREAM_STATE_STREAMING) me->linked.store(true);
    }
    static void onCoreError(void* self, uint32_t id, int, int res, const char*) {
        auto* me = static_cast<PipeWireOutputImpl*>(self);
        // The connection to the server is gone.
        if (id == PW_ID_CORE && res == -EPIPE) me->lost.store(true);
    }
};

PipeWireOutput::PipeWireOutput(std::unique_ptr<PipeWireOutputImpl> impl) : impl_(std::move(impl)) {}

PipeWireOutput::~PipeWireOutput() = default;

bool PipeWireOutput::lost() const { return impl_->lost.load(std::memory_order_relaxed); }

std::unique_ptr<PipeWireOutput> PipeWireOutput::open(Calls calls, const std::string& name, int quantumFrames,
                                                     int waitMs, std::string& why) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { pw_init(nullptr, nullptr); });
    auto impl = std::make_unique<PipeWireOutputImpl>();
    PipeWireOutputImpl& m = *impl;
    m.calls = std::move(calls);
    m.quantumFrames = quantumFrames;
    m.loop = pw_thread_loop_new("pix-pipewire", nullptr);
    if (!m.loop) {
        why = "no PipeWire loop";
        return nullptr;
    }
    m.context = pw_context_new(pw_thread_loop_get_loop(m.loop), nullptr, 0);
    if (!m.context) {
        why = std::string("no PipeWire context (") + std::strerror(errno) + ")";
        return nullptr;
    }
    if (pw_thread_loop_start(m.loop) < 0) {
        why = "the PipeWire loop did not start";
        return nullptr;
    }
    pw_thread_loop_lock(m.loop);
    m.core = pw_context_connect(m.context, nullptr, 0);
    if (!m.core) {
        why = std::string("no PipeWire server (") + std::strerror(errno) + ")";
        pw_thread_loop_unlock(m.loop);
        return nullptr;
    }
    m.coreEvents.version = PW_VERSION_CORE_EVENTS;
    m.coreEvents.error = &PipeWireOutputImpl::onCoreError;
    pw_core_add_listener(m.core, &m.coreListener, &m.coreEvents, &m);
    const std::string latency = std::to_string(quantumFrames) + "/" + std::to_string(PipeWireOutputImpl::STREAM_RATE);
    pw_properties* props = pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Playback",
                                             PW_KEY_MEDIA_ROLE, "Game", PW_KEY_NODE_LATENCY, latency.c_str(),
                                             PW_KEY_APP_NAME, name.c_str(), PW_KEY_NODE_NAME, name.c_str(), nullptr);
    m.stream = pw_stream_new(m.core, name.c_str(), props);
    bool made = m.stream != nullptr;
    if (made) {
        m.streamEvents.version = PW_VERSION_STREAM_EVENTS;
        m.streamEvents.state_changed = &PipeWireOutputImpl::onStreamState;
        m.streamEvents.process = &PipeWireOutputImpl::onProcess;
        pw_stream_add_listener(m.stream, &m.streamListener, &m.streamEvents, &m);
        uint8_t podBytes[1024];
        spa_pod_builder builder{};
        spa_pod_builder_init(&builder, podBytes, sizeof podBytes);
        spa_audio_info_raw info{};
        info.format = SPA_AUDIO_FORMAT_F32;
        info.rate = PipeWireOutputImpl::STREAM_RATE;
        info.channels = 2;
        info.position[0] = SPA_AUDIO_CHANNEL_FL;
        info.position[1] = SPA_AUDIO_CHANNEL_FR;
        const spa_pod* params[1] = {spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};
        const auto flags =
            pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_RT_PROCESS);
        made = pw_stream_connect(m.stream, PW_DIRECTION_OUTPUT, PW_ID_ANY, flags, params, 1) == 0;
    }
    pw_thread_loop_unlock(m.loop);
    if (!made) {
        why = "no PipeWire stream";
        return nullptr;
    }
    // Waits without a timeout of libpipewire's own: the loop is let go and
    // looked at every few milliseconds until the deadline.
    const int64_t deadline = pipeWireNowNs() + int64_t(waitMs) * 1'000'000;
    while (!m.linked.load() && !m.lost.load() && pipeWireNowNs() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!m.linked.load() || m.lost.load()) {
        why = m.lost.load() ? "the PipeWire server refused the stream" : "the PipeWire stream was not linked";
        return nullptr;
    }
    return std::unique_ptr<PipeWireOutput>(new PipeWireOutput(std::move(impl)));
}

}  // namespace displaykit
