// The tween manager's per-step pass: many field tweens on points (two named
// fields each, written through their setters) and many number tweens, as a
// busy menu or play state runs them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "Dynamic.h"
#include "NumTween.h"
#include "PixEase.h"
#include "PixMake.h"
#include "PixPoint.h"
#include "PixStartup.h"
#include "PixTrace.h"
#include "PixTweenManager.h"
#include "TweenOptions.h"
#include "VarTween.h"

namespace {
// One step of `n` looping field tweens of x and y (the start values are read
// before the timed loop).
void FieldTweenStep(benchmark::State& state) {
    startEngineStatics();
    auto manager = make<PixTweenManager>();
    const int n = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<PixPoint>> points;
    for (int i = 0; i < n; i++) {
        points.push_back(make<PixPoint>(i, 0));
        manager->tween(points.back(), Dynamic::record({{"x", i + 100}, {"y", 50}}), 1000,
                       TweenOptions().type(PixTween::LOOPING).ease(PixEase::quadInOut));
    }
    manager->update(0.001);
    for (auto _ : state) manager->update(1.0 / 120);
    state.SetItemsProcessed(state.iterations() * n);
    manager->clear();
}
BENCHMARK(FieldTweenStep)->Arg(100)->Arg(1000);

// One step of `n` number tweens handing their value to a function.
void NumTweenStep(benchmark::State& state) {
    startEngineStatics();
    auto manager = make<PixTweenManager>();
    const int n = static_cast<int>(state.range(0));
    double sum = 0;
    for (int i = 0; i < n; i++)
        manager->num(0, 1, 1000, TweenOptions().type(PixTween::LOOPING), [&sum](double v) { sum += v; });
    for (auto _ : state) manager->update(1.0 / 120);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * n);
    manager->clear();
}
BENCHMARK(NumTweenStep)->Arg(1000);
}  // namespace

BENCHMARK_MAIN();
