// A save's write as the game makes it: a PixSave slot whose record holds a
// high-score table of `n` song keys (and the few options beside it), flushed
// through its shared object, text serialiser and safe file write; and the
// read of such a save when a run binds its slot; and a bare whole-file write
// in an empty folder and in a crowded one. The folder
// is in memory when the machine has one, so that the disk's sync does not
// hide what the keys cost.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchSupport.h"
#include "Dynamic.h"
#include "PixSave.h"
#include "displaykit/storage/SafeFile.h"
#include "displaykit/storage/SharedObject.h"

namespace {

namespace fs = std::filesystem;

void useBenchFolder() {
    static bool set = [] {
        const fs::path memory = "/dev/shm";
        const fs::path base = access(memory.c_str(), W_OK) == 0 ? memory : fs::temp_directory_path();
        const fs::path folder = base / ("pix-save-bench-" + std::to_string(getpid()));
        fs::create_directories(folder);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(std::getenv("XDG_DATA_HOME"), ec);
        });
        return true;
    }();
    (void)set;
}

// The table of `n` scores, keyed as the game keys songs and difficulties.
Dynamic scoreTable(int n) {
    Dynamic scores = Dynamic::record();
    static const char* const kSuffix[] = {"-easy", "", "-hard"};
    for (int i = 0; i < n; i++)
        scores.set("mod-song-" + std::to_string(i / 3) + kSuffix[i % 3], i * 37 % 100000);
    return scores;
}

void SaveFlush(benchmark::State& state) {
    startEngineStatics();
    useBenchFolder();
    const int n = static_cast<int>(state.range(0));
    PixSave save;
    if (!save.bind("flush" + std::to_string(n))) {
        state.SkipWithError("the slot does not bind");
        return;
    }
    save.data.set("volume", 0.5);
    save.data.set("mute", false);
    save.data.set("downscroll", true);
    save.data.set("songScores", scoreTable(n));
    for (auto _ : state) {
        if (!save.flush()) {
            state.SkipWithError("the flush failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    save.erase();
    save.destroy();
}
BENCHMARK(SaveFlush)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

// A run's first bind of the slot that the flush above stored: the file read
// and parsed, and the record handed to the slot.
void SaveLoad(benchmark::State& state) {
    startEngineStatics();
    useBenchFolder();
    const int n = static_cast<int>(state.range(0));
    const std::string name = "load" + std::to_string(n);
    {
        PixSave save;
        save.bind(name);
        save.data.set("songScores", scoreTable(n));
        if (!save.flush()) {
            state.SkipWithError("the flush failed");
            return;
        }
    }
    for (auto _ : state) {
        displaykit::SharedObject::resetRegistry();
        PixSave save;
        if (!save.bind(name) || save.data.get("songScores").size() != static_cast<size_t>(n)) {
            state.SkipWithError("the slot does not read back");
            break;
        }
        save.destroy();
    }
    state.SetItemsProcessed(state.iterations() * n);
    displaykit::SharedObject::resetRegistry();
}
BENCHMARK(SaveLoad)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

// One whole-file write of 2 KiB into a folder that holds `n` other files,
// as replays gather in one folder.
void SafeFileWrite(benchmark::State& state) {
    useBenchFolder();
    const int n = static_cast<int>(state.range(0));
    const fs::path folder = fs::path(std::getenv("XDG_DATA_HOME")) / ("write" + std::to_string(n));
    fs::create_directories(folder);
    for (int i = 0; i < n; i++) std::ofstream(folder / ("replay-" + std::to_string(i) + ".velkReplay")) << i;
    const std::string target = (folder / "save.json").string();
    const std::string bytes(2048, 'x');
    for (auto _ : state) {
        try {
            displaykit::SafeFile::write(target, bytes);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}
BENCHMARK(SafeFileWrite)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
