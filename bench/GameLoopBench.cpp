// One frame of the game object at 120 updates and 120 draws a second: the
// update step (signals, input managers, sound, plugins, the state's group
// tree, cameras) and the draw walk over a state of many members.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchSupport.h"
#include "PixBasic.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixMake.h"
#include "PixStartup.h"
#include "PixState.h"
#include "PixTrace.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Sprite.h"

namespace {
// A member with a little motion to integrate each step.
class Mover : public PixBasic {
public:
    double x = 0, velocity = 1;
    int draws = 0;
    void update(double elapsed) override { x += velocity * elapsed; }
    void draw() override { draws++; }
};

void GameFrame(benchmark::State& state) {
    startEngineStatics();
    displaykit::Lib::resetForTests();
    PixG::staticInit();
    int now = 0;
    displaykit::Lib::setTimerSource([&now] { return now; });
    auto game = make<PixGame>(1280, 720, &PixState::staticClass(), 1.0, 120, 120, true);
    displaykit::Lib::current()->addChild(game);

    // Members in groups of 100, as a play state holds notes, sprites and texts.
    const int n = static_cast<int>(state.range(0));
    auto root = PixG::get_state();
    for (int g = 0; g < n / 100; g++) {
        auto group = make<PixGroup>();
        for (int i = 0; i < 100; i++) group->add(make<Mover>());
        root->add(group);
    }
    bool odd = false;
    for (auto _ : state) {
        now += (odd = !odd) ? 8 : 9;
        game->onEnterFrame();
    }
    state.SetItemsProcessed(state.iterations() * n);

    game->get_parent()->removeChild(game.get());
    game = nullptr;
    PixG::staticInit();
    displaykit::Lib::resetForTests();
}
BENCHMARK(GameFrame)->Arg(1000)->Arg(10000);
}  // namespace

BENCHMARK_MAIN();
