// Opening a song to stream it, as free play does at every change of selection:
// the tutorial's instrumental, and a file twelve times as long (the same
// instrumental chained twelve times). The open reads the headers and walks
// every page, for the length and rate of each link. Then the same with the
// first buffer read, as the mixer's first callback does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/sound/Mixer.h"

namespace {

namespace fs = std::filesystem;

// The instrumental (1) or the file of it chained `times` times.
std::string songFile(int times) {
    const fs::path inst = fs::path(PIX_BINARY_DIR) / "bin" / "assets" / "songs" / "tutorial" / "Inst.ogg";
    if (times == 1) return inst.string();
    const fs::path chained =
        fs::path(PIX_BINARY_DIR) / "bench-data" / ("Inst-x" + std::to_string(times) + ".ogg");
    std::error_code ec;
    if (!fs::exists(chained, ec)) {
        std::ifstream in(inst, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        fs::create_directories(chained.parent_path(), ec);
        std::ofstream out(chained, std::ios::binary);
        for (int i = 0; i < times; ++i) out << bytes.str();
    }
    return chained.string();
}

void BM_StreamOpen(benchmark::State& state) {
    startEngineStatics();
    const std::string file = songFile(int(state.range(0)));
    for (auto _ : state) {
        auto source = displaykit::AudioSource::streamFile(file);
        benchmark::DoNotOptimize(source->frames());
    }
    state.SetLabel(std::to_string(fs::file_size(file) / 1024) + " KiB");
}
BENCHMARK(BM_StreamOpen)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_StreamOpenAndFirstBuffer(benchmark::State& state) {
    startEngineStatics();
    const std::string file = songFile(int(state.range(0)));
    std::vector<float> buffer(2 * displaykit::Mixer::BUFFER_FRAMES);
    for (auto _ : state) {
        auto source = displaykit::AudioSource::streamFile(file);
        auto reader = source->openReader();
        benchmark::DoNotOptimize(reader->read(buffer.data(), displaykit::Mixer::BUFFER_FRAMES));
    }
}
BENCHMARK(BM_StreamOpenAndFirstBuffer)->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
