// The device callback's time over the tutorial song's two streams (its
// instrumental and vocals): each iteration is one device buffer, mixed at four
// times the pace a device asks for them, with the feeder reading ahead. The
// median and the worst buffer are counters, in wall time and in the thread's
// own CPU time (which leaves out the time other processes had the core). Beside it, the same buffers read
// from the streams where they are mixed, which is what a callback that decodes
// for itself costs.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/sound/VoiceMixer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int BUFFER = displaykit::Mixer::DEVICE_BUFFER_FRAMES;

std::shared_ptr<displaykit::AudioSource> tutorial(const char* track) {
    return displaykit::AudioSource::streamFile(
        (fs::path(PIX_BINARY_DIR) / "bin" / "assets" / "songs" / "tutorial" / track).string());
}


double threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Times one buffer's work both ways.
struct BufferTimes {
    std::vector<double> wall, cpu;
    template <typename Work>
    void time(Work&& work) {
        const double c0 = threadCpuMicros();
        const auto t0 = Clock::now();
        work();
        wall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        cpu.push_back(threadCpuMicros() - c0);
    }
    void report(benchmark::State& state) {
        if (wall.empty()) return;
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        state.counters["median_us"] = wall[wall.size() / 2];
        state.counters["worst_us"] = wall.back();
        state.counters["cpu_median_us"] = cpu[cpu.size() / 2];
        state.counters["cpu_worst_us"] = cpu.back();
    }
};

void BM_DeviceBufferFromReadAhead(benchmark::State& state) {
    startEngineStatics();
    auto inst = tutorial("Inst.ogg"), voices = tutorial("Voices.ogg");
    displaykit::VoiceMixer mixer;
    mixer.setFeeding(true);
    std::vector<float> out(size_t(BUFFER) * 2);
    BufferTimes times;
    const auto pace =
        std::chrono::microseconds(int64_t(BUFFER) * 1'000'000 / displaykit::Mixer::SAMPLE_RATE / 4);
    auto a = std::make_shared<displaykit::ChannelState>(), b = std::make_shared<displaykit::ChannelState>();
    auto next = Clock::now();
    for (auto _ : state) {
        if (mixer.playing() == 0) {
            state.PauseTiming();
            mixer.stopAll();
            mixer.start(inst, 0, 1, a, nullptr);
            mixer.start(voices, 0, 1, b, nullptr);
            state.ResumeTiming();
        }
        std::this_thread::sleep_until(next);
        next += pace;
        times.time([&] { mixer.mix(out.data(), BUFFER, false); });
        benchmark::DoNotOptimize(out.data());
    }
    times.report(state);
}
BENCHMARK(BM_DeviceBufferFromReadAhead)->Iterations(1400)->Unit(benchmark::kMicrosecond);

void BM_DeviceBufferDecodedWhereMixed(benchmark::State& state) {
    startEngineStatics();
    auto inst = tutorial("Inst.ogg"), voices = tutorial("Voices.ogg");
    std::unique_ptr<displaykit::AudioReader> ra, rb;
    std::vector<float> out(size_t(BUFFER) * 2), tmp(size_t(BUFFER) * 2);
    BufferTimes times;
    for (auto _ : state) {
        if (!ra) {
            state.PauseTiming();
            ra = inst->openReader();
            rb = voices->openReader();
            state.ResumeTiming();
        }
        int got = 0;
        times.time([&] {
            std::fill(out.begin(), out.end(), 0.0f);
            for (auto* r : {ra.get(), rb.get()}) {
                const int n = r->read(tmp.data(), BUFFER);
                got = std::max(got, n);
                for (int i = 0; i < 2 * n; ++i) out[size_t(i)] += tmp[size_t(i)];
            }
        });
        benchmark::DoNotOptimize(out.data());
        if (got < BUFFER) ra.reset();
    }
    times.report(state);
}
BENCHMARK(BM_DeviceBufferDecodedWhereMixed)->Iterations(1400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
