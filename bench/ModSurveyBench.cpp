// The mod overlay's start as the title runs it (ModKit::init: mount, survey
// and the lines it tells), with the game's own libraries loaded, for a mods
// folder whose mod holds 0 or 20,000 files the game does not read, all in one
// folder of images. Every iteration is a first start: what was told is
// forgotten before it. The program's first frame with such a mod is timed by
// bench/mod_start.sh.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchSupport.h"
#include "modkit/ModKit.h"
#include "windowkit/Assets.h"

namespace {

namespace fs = std::filesystem;

// A mods folder with `files` unread files, made once per count.
fs::path modsWith(int files) {
    const fs::path mods =
        fs::path(PIX_BINARY_DIR) / "bench-data" / ("mods-" + std::to_string(files)) / "mods";
    const fs::path images = mods / "introMod" / "assets" / "images";
    std::error_code ec;
    if (fs::exists(images / ("extra" + std::to_string(files - 1) + ".png"), ec) ||
        (files == 0 && fs::exists(images)))
        return mods;
    fs::remove_all(mods, ec);
    fs::create_directories(images);
    for (int i = 0; i < files; ++i) std::ofstream(images / ("extra" + std::to_string(i) + ".png")) << "x";
    return mods;
}

bool loadGameLibraries() {
    static const bool loaded = [] {
        const fs::path manifests = fs::path(PIX_BINARY_DIR) / "bin" / "manifest";
        if (!fs::exists(manifests / "default.json")) return false;
        startEngineStatics();
        windowkit::Assets::reset();
        for (const auto& file : fs::directory_iterator(manifests)) {
            if (file.path().extension() != ".json") continue;
            const std::string library = file.path().stem().string();
            windowkit::Assets::libraryPaths()[library] = file.path().string();
            if (library != "songs") windowkit::Assets::loadLibrary(library);
        }
        return true;
    }();
    return loaded;
}

void BM_ModKitInit(benchmark::State& state) {
    if (!loadGameLibraries()) {
        state.SkipWithError("build the game's assets first (game_assets)");
        return;
    }
    const int files = int(state.range(0));
    const fs::path mods = modsWith(files);
    // The lines told go to standard error, as the program's do.
    for (auto _ : state) {
        modkit::ModKit::reset();
        benchmark::DoNotOptimize(modkit::ModKit::init({mods.string(), {"introMod"}}));
    }
    modkit::ModKit::reset();
    state.counters["files"] = files;
}
BENCHMARK(BM_ModKitInit)->Arg(0)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
