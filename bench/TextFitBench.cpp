// A UI text fitted to a screen-sized box: the font size grown until the text
// fills the box's height, as a layout's resize does, for a box the width of a
// wide screen and for one wider still; with no text (the field's one space)
// and with a line of words.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "BenchSupport.h"
#include "BitmapFrontEnd.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixUIText.h"

namespace {
void FitTextToBox(benchmark::State& state, const char* text) {
    startEngineStatics();
    const double width = double(state.range(0));
    int size = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = make<PixUIText>(0, 0, 100, std::optional<std::string>(text), 8);
        state.ResumeTiming();
        t->resize(width, 720);
        size = t->get_size();
        state.PauseTiming();
        t->destroy();
        PixG::bitmap->reset();
        state.ResumeTiming();
    }
    state.counters["size"] = size;
}
void FitEmptyText(benchmark::State& state) { FitTextToBox(state, ""); }
void FitLineOfText(benchmark::State& state) { FitTextToBox(state, "Fill the screen"); }
BENCHMARK(FitEmptyText)->Arg(2560)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(FitLineOfText)->Arg(2560)->Arg(4000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
