// One play-state step of a sprite that leaves a trail of 10 after-images: the
// target moves and animates, the trail records (every step with delay 1, every
// third with the default delay 3) and updates its sprites, and both are drawn
// into a tile-mode camera whose batches are then rendered.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BaseScaleMode.h"
#include "BenchSupport.h"
#include "PixAnimationController.h"
#include "PixCamera.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixPoint.h"
#include "PixSprite.h"
#include "PixStartup.h"
#include "PixTrace.h"
#include "PixTrail.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/graphics/Graphics.h"
#include "displaykit/geom/Rectangle.h"
#include "displaykit/display/Sprite.h"

namespace {
void TrailStep(benchmark::State& state) {
    startEngineStatics();
    PixG::renderTile = true;
    PixG::renderBlit = false;
    PixG::scaleMode->scale->set(1, 1);
    auto camera = make<PixCamera>(0, 0, 1280, 720, 1);
    auto cameras = std::make_shared<PixCamera::CameraList>(PixCamera::CameraList{camera});

    // A singer-sized sprite with an eight-frame looping animation.
    auto strip = std::make_shared<displaykit::BitmapData>(8 * 128, 128, true, 0);
    for (int i = 0; i < 8; i++)
        strip->fillRect(displaykit::Rectangle(i * 128 + i * 4, 0, 128 - i * 8, 128), 0xFF204080 + i * 16);
    auto target = make<PixSprite>(400, 200);
    target->loadGraphic(strip, true, 128, 128, true);
    target->animation->add("idle", {0, 1, 2, 3, 4, 5, 6, 7}, 24, true);
    target->animation->play("idle");
    target->set_cameras(cameras);

    auto trail = make<PixTrail>(target, nullptr, 10, static_cast<int>(state.range(0)), 0.4, 0.035);
    trail->set_cameras(cameras);

    const double elapsed = 1.0 / 120;
    int step = 0;
    for (auto _ : state) {
        const double t = step++ * elapsed;
        target->setPosition(400 + 200 * std::cos(t), 200 + 100 * std::sin(t));
        target->set_angle(std::fmod(t * 30, 360));
        target->update(elapsed);
        trail->update(elapsed);

        camera->clearDrawStack();
        camera->canvas->get_graphics().clear();
        camera->fill(0, false, 1);
        trail->draw();
        target->draw();
        camera->render();
    }
    state.SetItemsProcessed(state.iterations());
    trail->destroy();
    target->destroy();
    camera->destroy();
}
BENCHMARK(TrailStep)->Arg(1)->Arg(3);
}  // namespace

BENCHMARK_MAIN();
