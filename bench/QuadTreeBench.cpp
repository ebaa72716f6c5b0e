// The facade's overlap test over one group of objects scattered over the
// world (the tree built, tested and returned to its caches every call), and a
// sprite group moved with many members, as a busy state runs them each step.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchSupport.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "PixStartup.h"
#include "PixTrace.h"
#include "PixTypedGroup.h"
#include "PixTypedSpriteGroup.h"

namespace {
// n objects of 16 x 16 in rows of 100 across a 1280 x 720 world, each
// overlapping its neighbours in the row (a pair is counted in every node that
// holds both).
std::shared_ptr<PixGroup> scattered(int n) {
    auto group = make<PixGroup>();
    for (int i = 0; i < n; i++) {
        const double x = (i % 100) * 12.6;
        const double y = (i / 100 * 34) % 704;
        auto o = make<PixObject>(x, y, 16, 16);
        o->last->set(x, y);
        group->add(o);
    }
    return group;
}

void OverlapOneGroup(benchmark::State& state) {
    startEngineStatics();
    PixG::worldBounds->set(-10, -10, 1300, 740);
    PixG::worldDivisions = 6;
    auto group = scattered(static_cast<int>(state.range(0)));
    int pairs = 0;
    PixG::overlap(group, nullptr, [&pairs](auto, auto) { pairs++; });  // warms the caches
    for (auto _ : state) {
        pairs = 0;
        benchmark::DoNotOptimize(PixG::overlap(group, nullptr, [&pairs](auto, auto) { pairs++; }));
    }
    state.counters["pairs"] = pairs;
}
BENCHMARK(OverlapOneGroup)->Arg(100)->Arg(500)->Arg(2000);

void SpriteGroupSetPosition(benchmark::State& state) {
    startEngineStatics();
    auto group = make<PixSpriteGroup>();
    for (int i = 0; i < state.range(0); i++) group->add(make<PixSprite>(i, 0));
    double x = 0;
    for (auto _ : state) {
        x += 1;
        group->setPosition(x, x);
        group->set_alpha(static_cast<int>(x) % 2 ? 0.5 : 1.0);
    }
}
BENCHMARK(SpriteGroupSetPosition)->Arg(16)->Arg(256);
}  // namespace

BENCHMARK_MAIN();
