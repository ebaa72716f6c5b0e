// Many moving sprites of one 32 × 32 image in a state on a real GL window
// (headless through EGL): one frame is the game's update step and draw, the
// cameras' batches rendered by the display list's GL renderer, and one pixel
// read back so that the frame's GL work has finished, then the swap, as the
// game's frame does. The CPU column is the main thread alone; the real time
// includes the rasteriser's own threads, and "cpuAllThreadsMs" is the CPU
// time of every thread of the program (rasteriser included) per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "BenchSupport.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixMake.h"
#include "PixPoint.h"
#include "PixSprite.h"
#include "PixState.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/render/GLRenderer.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Sprite.h"
#include "windowkit/Application.h"
#include "windowkit/Window.h"

namespace {

windowkit::Window& benchWindow() {
    static windowkit::Application* app = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        startEngineStatics();
        displaykit::Lib::resetForTests();
        auto* a = new windowkit::Application();
        windowkit::WindowAttributes attributes;
        attributes.width = 1280;
        attributes.height = 720;
        a->createWindow(attributes);
        return a;
    }();
    return *app->window();
}

// Sprites that bounce inside the game's area, all showing one bitmap.
void MovingSprites(benchmark::State& state) {
    windowkit::Window& window = benchWindow();
    PixG::staticInit();
    int now = 1000;
    displaykit::Lib::setTimerSource([&now] { return now; });
    auto game = make<PixGame>(1280, 720, &PixState::staticClass(), 1.0, 120, 120, true);
    displaykit::Lib::current()->addChild(game);
    PixG::renderTile = true;
    PixG::renderBlit = false;
    game->onEnterFrame();

    auto image = std::make_shared<displaykit::BitmapData>(32, 32, true, 0xFF3080C0u);
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x) image->setPixel32(x, y, 0x80FFFFFFu);
    const int n = static_cast<int>(state.range(0));
    auto root = PixG::get_state();
    unsigned seed = 12345;
    auto next = [&seed](double range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % 10000 / 10000.0 * range;
    };
    for (int i = 0; i < n; ++i) {
        auto s = make<PixSprite>(next(1248), next(688));
        s->loadGraphic(PixGraphicSource(image));
        s->velocity->set(next(200) - 100, next(200) - 100);
        s->elasticity = 1;
        root->add(s);
    }
    auto bounce = [&root] {
        for (auto& m : root->members) {
            auto* s = static_cast<PixSprite*>(m.get());
            if ((s->x < 0 && s->velocity->x < 0) || (s->x > 1248 && s->velocity->x > 0))
                s->velocity->x = -s->velocity->x;
            if ((s->y < 0 && s->velocity->y < 0) || (s->y > 688 && s->velocity->y > 0))
                s->velocity->y = -s->velocity->y;
        }
    };
    static const int kFrameMs[3] = {9, 8, 8};
    int frame = 0;
    auto step = [&] {
        now += kFrameMs[frame++ % 3];
        bounce();
        game->onEnterFrame();
        window.render();
        benchmark::DoNotOptimize(window.renderer().readPixels(0, 0, 1, 1, 720));
        window.swap();
    };
    for (int i = 0; i < 10; ++i) step();
    const std::clock_t cpuBefore = std::clock();
    for (auto _ : state) step();
    const double cpuMs = double(std::clock() - cpuBefore) * 1000.0 / CLOCKS_PER_SEC;
    state.counters["cpuAllThreadsMs"] = cpuMs / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["draws"] = window.renderer().drawCalls();

    game->get_parent()->removeChild(game.get());
    game = nullptr;
    PixG::staticInit();
}
// 1,000 to 40,000: the CPU column's rise over the range is the main thread's cost of a sprite.
BENCHMARK(MovingSprites)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
