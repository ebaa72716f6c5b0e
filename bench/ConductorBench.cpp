// The conductor's work while a song plays: the song clock advancing one update
// step at a time through a chart with tempo changes, the step in force looked
// up in the tempo-change map as the beat-aware states do, and the tempo changed
// where a section asks for it; and the map built from the chart at song start.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchSupport.h"
#include "Conductor.h"
#include "Dynamic.h"
#include "PixNumber.h"

namespace {
// A chart of `sections` 16-step sections at 150 bpm that changes tempo every
// `every` sections, between 150, 185 and 120.
Dynamic makeChart(int sections, int every) {
    const int tempos[] = {150, 185, 120};
    Dynamic notes = Dynamic::array();
    for (int i = 0; i < sections; ++i) {
        bool change = i > 0 && i % every == 0;
        int bpm = tempos[(i / every) % 3];
        Dynamic sectionNotes = Dynamic::array();
        for (int n = 0; n < 8; ++n) sectionNotes.push(Dynamic::array({i * 1600.0 + n * 200.0, n % 8, 0}));
        notes.push(Dynamic::record({{"sectionNotes", sectionNotes},
                                    {"lengthInSteps", 16},
                                    {"typeOfSection", 0},
                                    {"mustHitSection", i % 2 == 0},
                                    {"bpm", bpm},
                                    {"changeBPM", change},
                                    {"altAnim", false}}));
    }
    return Dynamic::record({{"song", "Bench"}, {"notes", notes}, {"bpm", 150}, {"speed", 2.0}});
}

// The step of the song position under the tempo-change map.
int stepAt(double position) {
    BpmMapEntry last;
    const size_t n = Conductor::bpmChangeMap.size();
    for (size_t i = 0; i < n; ++i)
        if (position >= Conductor::bpmChangeMap[i].songTime) last = Conductor::bpmChangeMap[i];
    return last.stepTime + PixNumber::floorInt((position - last.songTime) / Conductor::stepCrochet);
}

void BM_MapBpmChanges(benchmark::State& state) {
    startEngineStatics();
    Dynamic song = makeChart(static_cast<int>(state.range(0)), 4);
    for (auto _ : state) {
        Conductor::mapBPMChanges(song);
        benchmark::DoNotOptimize(Conductor::bpmChangeMap.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MapBpmChanges)->Arg(64)->Arg(256);

// One whole song at 120 update steps per second; items are update steps.
void BM_SongSteps(benchmark::State& state) {
    startEngineStatics();
    const int sections = static_cast<int>(state.range(0));
    Dynamic song = makeChart(sections, 4);
    Conductor::mapBPMChanges(song);
    const Dynamic notes = song.get("notes");
    const BpmMapEntry last = Conductor::bpmChangeMap.back();
    const double end = last.songTime + (sections * 16 - last.stepTime) * (60.0 / last.bpm) * 250;
    int64_t steps = 0;
    for (auto _ : state) {
        Conductor::changeBPM(song.get("bpm").asInt());
        Conductor::songPosition = -5 * Conductor::crochet;
        int curStep = 0;
        while (Conductor::songPosition < end) {
            int oldStep = curStep;
            curStep = stepAt(Conductor::songPosition);
            if (curStep != oldStep && curStep > 0 && curStep % 4 == 0) {
                const Dynamic section = notes.at(static_cast<size_t>(curStep / 16));
                if (section.get("changeBPM").asBool() && section.get("bpm").asInt() != Conductor::bpm)
                    Conductor::changeBPM(section.get("bpm").asInt());
            }
            Conductor::songPosition += 1000.0 / 120;
            ++steps;
        }
        benchmark::DoNotOptimize(curStep);
    }
    state.SetItemsProcessed(steps);
}
BENCHMARK(BM_SongSteps)->Arg(48)->Arg(160);

}  // namespace

BENCHMARK_MAIN();
