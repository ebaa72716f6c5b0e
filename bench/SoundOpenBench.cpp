// Opening a song to stream it, as free play does at every change of selection,
// on the frame that previews it: the open reads the headers, the first pages
// and the last, and hands the walk of every page to a worker, so it takes
// about as long for any length. Songs of one stream of 1 and 25 minutes (the
// tutorial's instrumental's pages played on), and the instrumental and a
// file twelve times as long (the instrumental chained twelve times). Then
// the same with the first buffer read, as the mixer's first callback does,
// and the walk of every page that the worker does. Between two opens, as
// between two changes of selection, the worker ends its walk (untimed).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/sound/OggChecksums.h"
#include "displaykit/sound/OggPageMap.h"
#include "displaykit/sound/SoundBytes.h"
#include "displaykit/sound/VorbisDecoder.h"

namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const fs::path kInstrumental = fs::path(PIX_BINARY_DIR) / "bin" / "assets" / "songs" / "tutorial" / "Inst.ogg";

fs::path benchFile(const std::string& name) {
    const fs::path path = fs::path(PIX_BINARY_DIR) / "bench-data" / name;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    return path;
}

// The instrumental (1) or the file of it chained `times` times.
std::string chainedFile(int times) {
    if (times == 1) return kInstrumental.string();
    const fs::path chained = benchFile("Inst-x" + std::to_string(times) + ".ogg");
    std::error_code ec;
    if (!fs::exists(chained, ec)) {
        const std::string bytes = readBytes(kInstrumental);
        std::ofstream out(chained, std::ios::binary);
        for (int i = 0; i < times; ++i) out << bytes;
    }
    return chained.string();
}

// One stream of `minutes` minutes: the instrumental's headers, then its
// pages of sound again and again, numbered on and their granule positions
// going on, the last ending the stream.
std::string songOfMinutes(int minutes) {
    const fs::path song = benchFile("song-" + std::to_string(minutes) + "-min.ogg");
    std::error_code ec;
    if (fs::exists(song, ec)) return song.string();
    const std::string inst = readBytes(kInstrumental);
    struct Page {
        size_t at, length;
        int64_t granule;
    };
    std::vector<Page> pages;
    for (size_t at = 0; at + 27 <= inst.size() && inst.compare(at, 4, "OggS") == 0;) {
        const size_t segments = uint8_t(inst[at + 26]);
        size_t length = 27 + segments;
        for (size_t i = 0; i < segments; ++i) length += uint8_t(inst[at + 27 + i]);
        int64_t granule = 0;
        std::memcpy(&granule, inst.data() + at + 6, 8);
        pages.push_back({at, length, granule});
        at += length;
    }
    const int64_t want = int64_t(minutes) * 60 * 44100, each = pages.back().granule;
    std::string out;
    uint32_t number = 0;
    for (size_t i = 0; i < 2; ++i, ++number) out += inst.substr(pages[i].at, pages[i].length);
    for (int64_t round = 0;; ++round) {
        for (size_t i = 2; i < pages.size(); ++i, ++number) {
            std::string page = inst.substr(pages[i].at, pages[i].length);
            const int64_t granule = round * each + pages[i].granule;
            const bool last = granule >= want;
            page[5] = char(last ? 0x04 : 0x00);
            std::memcpy(page.data() + 6, &granule, 8);
            std::memcpy(page.data() + 18, &number, 4);
            out += page;
            if (last) {
                std::ofstream(song, std::ios::binary) << displaykit::OggChecksums::set(out);
                return song.string();
            }
        }
    }
}

void label(benchmark::State& state, const std::string& file) {
    state.SetLabel(std::to_string(fs::file_size(file) / 1024) + " KiB");
}

void BM_StreamOpenSong(benchmark::State& state) {
    startEngineStatics();
    const std::string file = songOfMinutes(int(state.range(0)));
    for (auto _ : state) {
        auto source = displaykit::AudioSource::streamFile(file);
        benchmark::DoNotOptimize(source->frames());
        state.PauseTiming();
        source->waitForWalk();
        source.reset();
        state.ResumeTiming();
    }
    label(state, file);
}
BENCHMARK(BM_StreamOpenSong)->ArgName("minutes")->Arg(1)->Arg(25)->Unit(benchmark::kMicrosecond);

void BM_StreamOpen(benchmark::State& state) {
    startEngineStatics();
    const std::string file = chainedFile(int(state.range(0)));
    for (auto _ : state) {
        auto source = displaykit::AudioSource::streamFile(file);
        benchmark::DoNotOptimize(source->frames());
        state.PauseTiming();
        source->waitForWalk();
        source.reset();
        state.ResumeTiming();
    }
    label(state, file);
}
BENCHMARK(BM_StreamOpen)->ArgName("chained")->Arg(1)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_StreamOpenAndFirstBuffer(benchmark::State& state) {
    startEngineStatics();
    const std::string file = songOfMinutes(int(state.range(0)));
    std::vector<float> buffer(2 * displaykit::Mixer::BUFFER_FRAMES);
    for (auto _ : state) {
        auto source = displaykit::AudioSource::streamFile(file);
        auto reader = source->openReader();
        benchmark::DoNotOptimize(reader->read(buffer.data(), displaykit::Mixer::BUFFER_FRAMES));
        state.PauseTiming();
        source->waitForWalk();
        reader.reset();
        source.reset();
        state.ResumeTiming();
    }
    label(state, file);
}
BENCHMARK(BM_StreamOpenAndFirstBuffer)->ArgName("minutes")->Arg(1)->Arg(25)->Unit(benchmark::kMicrosecond);

// What the worker does for each open: the walk of every page.
void BM_WalkOfEveryPage(benchmark::State& state) {
    startEngineStatics();
    const std::string file = songOfMinutes(int(state.range(0)));
    displaykit::VorbisDecoder opener(std::make_unique<displaykit::SoundBytes>(file), file);
    for (auto _ : state) {
        displaykit::SoundBytes bytes(file);
        benchmark::DoNotOptimize(displaykit::OggPageMap::walk(bytes, opener.firstPage()).frames());
    }
    label(state, file);
}
BENCHMARK(BM_WalkOfEveryPage)->ArgName("minutes")->Arg(1)->Arg(25)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
