// The title screen's way to its first picture, as the program starts: the
// state's create, then its intro (started by the title's own 1 s timer in the
// game, called at once here) and the first frame drawn on a real GL window
// (headless through EGL), where the intro's images reach the GPU. Every
// iteration is a first start: the title's once-only set-up (transitions, the
// menu music) runs each time. The program's first frame with the title's
// content comes the timer's 1 s after this.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "GameOnWindow.h"
#include "BlankState.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixMake.h"
#include "PixSave.h"
#include "TitleState.h"
#include "displaykit/render/GLRenderer.h"
#include "displaykit/display/Lib.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"
#include "windowkit/Application.h"
#include "windowkit/Assets.h"
#include "windowkit/Window.h"

namespace {

namespace fs = std::filesystem;

struct TitleBench {
    std::unique_ptr<windowkit::Application> app;
    std::shared_ptr<PixGame> game;
    int now = 1000;
    int frame = 0;
    bool ready = false;

    TitleBench() {
        // The program's own folder, with a data folder of the benchmark's own.
        const fs::path bin = fs::path(PIX_BINARY_DIR) / "bin";
        if (!fs::exists(bin / "manifest" / "default.json")) return;
        fs::current_path(bin);
        setenv("XDG_DATA_HOME", (fs::path(PIX_BINARY_DIR) / "bench-data").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        startEngineStatics();
        windowkit::Assets::reset();
        for (const auto& file : fs::directory_iterator(bin / "manifest")) {
            if (file.path().extension() != ".json") continue;
            const std::string library = file.path().stem().string();
            windowkit::Assets::libraryPaths()[library] = file.path().string();
            if (library != "songs") windowkit::Assets::loadLibrary(library);
        }
        displaykit::Mixer::setManualClock(true);
        game = gameOnWindow(app, [this] { return now; });
        PixG::renderTile = true;
        PixG::renderBlit = false;
        advance();
        ready = true;
    }
    ~TitleBench() {
        if (game && game->get_parent()) game->get_parent()->removeChild(game.get());
        game = nullptr;
        PixG::staticInit();
        displaykit::Lib::resetForTests();
    }

    void advance() {
        static const int kFrameMs[3] = {9, 8, 8};
        now += kFrameMs[frame++ % 3];
        game->onEnterFrame();
    }
    void show() {
        windowkit::Window& w = *app->window();
        w.render();
        benchmark::DoNotOptimize(w.renderer().readPixels(0, 0, 1, 1, w.stage().get_stageHeight()));
        w.swap();
    }
};

void TitleFirstFrame(benchmark::State& state) {
    static TitleBench* bench = new TitleBench;
    if (!bench->ready) {
        state.SkipWithError("this build has no generated assets");
        return;
    }
    double create = 0, intro = 0;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    for (auto _ : state) {
        TitleState::initStatics();
        auto title = make<TitleState>();
        PixG::switchState(title);
        const auto t0 = Clock::now();
        bench->advance();
        const auto t1 = Clock::now();
        title->startIntro();
        const auto t2 = Clock::now();
        bench->advance();
        bench->show();
        create += ms(t0, t1);
        intro += ms(t1, t2);
    }
    state.counters["create_ms"] = create / static_cast<double>(state.iterations());
    state.counters["startIntro_ms"] = intro / static_cast<double>(state.iterations());
}
BENCHMARK(TitleFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
