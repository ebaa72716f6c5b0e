// The display-list kit's GL path: a frame of shader-filled quad batches, as the
// cameras of a play state record them, recorded and rendered headless.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/render/GLRenderer.h"
#include "displaykit/graphics/GraphicsShader.h"
#include "displaykit/display/Shape.h"
#include "displaykit/display/Stage.h"
#include "windowkit/Application.h"
#include "windowkit/Window.h"

namespace {

// The application is built on the first call and kept for the whole process, so runs with
// different arguments share one window and its creation stays outside the timed loop.
windowkit::Window& benchWindow() {
    static windowkit::Application* app = [] {
        // Set before the application exists; the final 0 keeps a driver already chosen in the
        // environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto* a = new windowkit::Application();
        a->createWindow(windowkit::WindowAttributes());
        return a;
    }();
    return *app->window();
}

// quads per frame in `batches` batches of 8 × 8 pixel sprites over four textures.
void QuadFrame(benchmark::State& state) {
    windowkit::Window& window = benchWindow();
    const int quads = static_cast<int>(state.range(0)), batches = static_cast<int>(state.range(1));
    std::vector<std::shared_ptr<displaykit::GraphicsShader>> shaders;
    for (int i = 0; i < 4; ++i) {
        auto s = std::make_shared<displaykit::GraphicsShader>();
        // The shift gives each opaque bitmap its own colour: 0x40, 0x400, 0x4000, then 0x40000
        // under full alpha.
        s->bitmap()->input =
            std::make_shared<displaykit::BitmapData>(64, 64, true, 0xFF000000u | (0x40 << (i * 4)));
        shaders.push_back(s);
    }
    auto canvas = std::make_shared<displaykit::Shape>();
    window.stage().addChild(canvas);
    std::vector<double> rects, transforms;
    // One batch's quads, reused by every batch: 2000 / 20 gives 100. The division truncates, so
    // batches must divide quads for the item count below to hold.
    for (int i = 0; i < quads / batches; ++i) {
        rects.insert(rects.end(), {0, 0, 8, 8});
        // Unscaled, 150 to a row: quad 149 sits at (1192, 0) and quad 150 at (0, 8).
        transforms.insert(transforms.end(), {1, 0, 0, 1, double(i % 150) * 8, double(i / 150) * 8});
    }
    for (auto _ : state) {
        displaykit::Graphics& g = canvas->get_graphics();
        // Without this, each frame would add its batches to those of the frames before.
        g.clear();
        for (int b = 0; b < batches; ++b) {
            g.overrideBlendMode(std::nullopt);
            // Neighbouring batches take different shaders, so no two in a row share a texture.
            g.beginShaderFill(shaders[b % 4]);
            g.drawQuads(rects, {}, transforms);
        }
        window.render();
        // Reading a pixel back makes the frame's GL work finish inside the timed iteration.
        benchmark::DoNotOptimize(window.renderer().readPixels(0, 0, 1, 1, window.stage().get_stageHeight()));
        window.swap();
    }
    // The window outlives this run, so a canvas left on the stage would be drawn in the next one
    // too.
    window.stage().removeChild(canvas);
    state.SetItemsProcessed(state.iterations() * quads);
    state.counters["draws"] = window.renderer().drawCalls();
}

}  // namespace

BENCHMARK(QuadFrame)->Args({2000, 20})->Args({8000, 40})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
