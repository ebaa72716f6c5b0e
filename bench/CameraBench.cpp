// One tile-mode camera frame: the lock that returns last frame's batches to
// the free lists, sprites drawing themselves into batches (one graphic, or
// two graphics alternating so that every sprite starts a batch), and the
// render that turns each batch into one shader-filled quad list.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BaseScaleMode.h"
#include "BenchSupport.h"
#include "PixCamera.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixImageFrame.h"
#include "PixMake.h"
#include "PixPoint.h"
#include "PixSprite.h"
#include "PixStartup.h"
#include "PixTrace.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/graphics/Graphics.h"
#include "displaykit/display/Sprite.h"

namespace {
void CameraFrame(benchmark::State& state) {
    startEngineStatics();
    PixG::renderTile = true;
    PixG::renderBlit = false;
    PixG::scaleMode->scale->set(1, 1);
    auto camera = make<PixCamera>(0, 0, 1280, 720, 1);
    auto cameras = std::make_shared<PixCamera::CameraList>(PixCamera::CameraList{camera});
    std::shared_ptr<PixGraphic> graphics[2];
    for (auto& g : graphics)
        g = PixGraphic::fromBitmapData(std::make_shared<displaykit::BitmapData>(16, 16, true, 0xFFFFFFFF),
                                       false, std::nullopt, false);

    const int n = static_cast<int>(state.range(0));
    const bool alternate = state.range(1) != 0;
    std::vector<std::shared_ptr<PixSprite>> sprites;
    for (int i = 0; i < n; i++) {
        auto s = make<PixSprite>((i * 37) % 1260, (i * 53) % 700);
        s->set_frames(graphics[alternate ? i % 2 : 0]->get_imageFrame());
        s->set_angle(i % 90);
        s->set_cameras(cameras);
        sprites.push_back(s);
    }
    for (auto _ : state) {
        camera->clearDrawStack();
        camera->canvas->get_graphics().clear();
        camera->fill(0, false, 1);
        for (auto& s : sprites) s->draw();
        camera->render();
        camera->drawFX();
    }
    state.SetItemsProcessed(state.iterations() * n);
    camera->destroy();
    for (auto& g : graphics) g->destroy();
}
BENCHMARK(CameraFrame)->Args({1000, 0})->Args({1000, 1});
}  // namespace

BENCHMARK_MAIN();
