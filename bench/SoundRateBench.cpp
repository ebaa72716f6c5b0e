// A 5-minute song at 48 kHz against the same at the mixer's 44.1 kHz, as a
// song is played: opened to stream, a reader on it, its first second read
// (resampled at 48 kHz). The time of that (and of the open alone), and the
// memory it holds: the bytes the allocator hands out and the resident memory,
// each grown from before the open. Both songs are encoded into a folder of their own first.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/sound/Mixer.h"

namespace {

namespace fs = std::filesystem;

// Five minutes of stereo: chords that change every half second over a little noise.
std::string songAt(int rate) {
    const fs::path dir = fs::temp_directory_path() / ("pix-sound-rate-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / ("song-" + std::to_string(rate) + ".ogg")).string();
    if (fs::exists(path)) return path;
    const int64_t frames = int64_t(5) * 60 * rate;
    std::vector<float> samples(size_t(frames) * 2);
    uint32_t seed = 1;
    for (int64_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double root = 110.0 * std::pow(2.0, double((i / (rate / 2)) % 12) / 12.0);
        const double chord = std::sin(2 * M_PI * root * t) + 0.5 * std::sin(2 * M_PI * root * 1.5 * t) +
                             0.25 * std::sin(2 * M_PI * root * 2.0 * t);
        seed = seed * 1664525u + 1013904223u;
        const double noise = (double(seed >> 8) / double(1 << 24) - 0.5) * 0.1;
        samples[size_t(i) * 2] = float(0.25 * chord + noise);
        samples[size_t(i) * 2 + 1] = float(0.25 * chord - noise);
    }
    displaykit::AudioSource::writeOggFile(path, samples, 2, rate);
    return path;
}

int64_t residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return int64_t(resident) * sysconf(_SC_PAGESIZE);
}

int64_t heldBytes() { return int64_t(mallinfo2().uordblks); }

void BM_SongOpenAndFirstSecond(benchmark::State& state) {
    startEngineStatics();
    const int rate = int(state.range(0));
    const std::string path = songAt(rate);
    std::vector<float> second(size_t(displaykit::Mixer::SAMPLE_RATE) * 2);
    double held = 0, resident = 0;
    for (auto _ : state) {
        const int64_t heldBefore = heldBytes(), residentBefore = residentBytes();
        auto source = displaykit::AudioSource::streamFile(path);
        auto reader = source->openReader();
        benchmark::DoNotOptimize(reader->read(second.data(), displaykit::Mixer::SAMPLE_RATE));
        // The most over the runs: the first finds no memory freed before to reuse.
        held = std::max(held, double(heldBytes() - heldBefore));
        resident = std::max(resident, double(residentBytes() - residentBefore));
    }
    state.counters["held_MB"] = held / 1e6;
    state.counters["resident_MB"] = resident / 1e6;
    state.SetLabel(std::to_string(fs::file_size(path) / 1024) + " KiB");
}
BENCHMARK(BM_SongOpenAndFirstSecond)->Arg(44100)->Arg(48000)->Unit(benchmark::kMillisecond);

void BM_SongOpen(benchmark::State& state) {
    startEngineStatics();
    const std::string path = songAt(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(displaykit::AudioSource::streamFile(path)->frames());
}
BENCHMARK(BM_SongOpen)->Arg(44100)->Arg(48000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("pix-sound-rate-bench-" + std::to_string(getpid())), ec);
    return 0;
}
