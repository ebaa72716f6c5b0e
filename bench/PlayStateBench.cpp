// The play state at work: the densest generated hard chart on its full stage,
// stepped at 1/120 s through the middle of the song with its notes on screen
// and the player's presses landing on them. One benchmark times the update
// step alone, the other the update and the draw (every camera's batches
// filled and handed to the display list); each repetition starts from the
// same point of the song, and "notes" is the mean count of live notes.
// PlayStateCreate times the state's create on a warm file cache and, with it,
// the first frame drawn on a real GL window (headless through EGL), where the
// state's images reach the GPU; "create_ms" is the create step alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "GameOnWindow.h"
#include "BlankState.h"
#include "Conductor.h"
#include "Dynamic.h"
#include "Note.h"
#include "Paths.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixMake.h"
#include "PixSave.h"
#include "PixSound.h"
#include "PlayState.h"
#include "PlayerSettings.h"
#include "Song.h"
#include "SoundFrontEnd.h"
#include "displaykit/events/KeyboardEvent.h"
#include "displaykit/display/Lib.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/render/GLRenderer.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"
#include "windowkit/Application.h"
#include "windowkit/Assets.h"
#include "windowkit/Window.h"

namespace {

struct SongWeek {
    const char* name;
    int week;
};
const std::vector<SongWeek> kSongs = {
    {"Tutorial", 0},       {"Skiddle", 1},       {"Zesty", 1},      {"Dudivadaz", 1}, {"Creepers", 2},
    {"Hollow", 2},         {"Beast", 2},         {"Jet", 3},        {"Metro", 3},     {"Blasted", 3},
    {"Silk-Ribbons", 4},   {"Skyward", 4},       {"Glamour", 4},    {"Cider", 5},     {"Mulled", 5},
    {"Frost-Fearland", 5}, {"Idol", 6},          {"Lilies", 6},     {"Brambles", 6},  {"Stronger", 7},
    {"Grandiose", 7},      {"Reality-Check", 7}, {"Rib-Rumble", 8}, {"Darker", 8},    {"Nightmare", 8},
    {"Strikes", 8}};

constexpr int kLaneKey[4] = {37, 40, 38, 39};  // left, down, up, right

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool loadGeneratedAssets() {
    const auto manifests = std::filesystem::path(PIX_BINARY_DIR) / "bin" / "manifest";
    if (!std::filesystem::exists(manifests / "default.json")) return false;
    windowkit::Assets::reset();
    for (const auto& file : std::filesystem::directory_iterator(manifests)) {
        if (file.path().extension() != ".json") continue;
        const std::string library = file.path().stem().string();
        windowkit::Assets::libraryPaths()[library] = file.path().string();
        windowkit::Assets::loadLibrary(library);
    }
    return true;
}

// Notes per second of a chart (its last note's time as the length).
double density(const Dynamic& song, size_t& count, double& last) {
    count = 0;
    last = 0;
    const Dynamic sections = song.get("notes");
    for (size_t i = 0; i < sections.size(); ++i) {
        const Dynamic notes = sections.at(i).get("sectionNotes");
        for (size_t j = 0; j < notes.size(); ++j) {
            ++count;
            last = std::max(last, notes.at(j).at(0).asFloat());
        }
    }
    return last > 0 ? count / (last / 1000) : 0;
}

// The game with the play state of the densest hard chart, at the middle of its song.
class PlayBench {
public:
    std::shared_ptr<PixGame> game;
    std::shared_ptr<PlayState> play;
    std::string song;
    bool ready = false;

    std::unique_ptr<windowkit::Application> app;
    Dynamic chart;
    double length = 0;
    int week = 0;

    PlayBench() {
        startEngineStatics();
        if (!loadGeneratedAssets()) return;
        // The audio moves with the steps, not with the wall clock.
        displaykit::Mixer::setManualClock(true);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        game = gameOnWindow(app, [this] { return now; });
        PixG::save->data = Dynamic::record();
        PlayerSettings::init();
        // The cameras fill quad batches and hand them to the display list, as on a GL window.
        PixG::renderTile = true;
        PixG::renderBlit = false;

        double best = -1;
        for (const auto& s : kSongs) {
            Dynamic c = Song::loadFromJson(lower(s.name) + "-hard", lower(s.name));
            size_t count = 0;
            double last = 0;
            const double d = density(c, count, last);
            if (d > best) {
                best = d, chart = c, week = s.week, song = s.name, length = last;
            }
        }
        ready = start();
    }

    // A new play state of the chart, switched to; the step that runs its
    // create is returned in milliseconds.
    double open() {
        PlayState::SONG = chart;
        PlayState::isStoryMode = false;
        PlayState::storyDifficulty = 2;
        PlayState::storyWeek = week;
        Paths::setCurrentLevel("week" + std::to_string(week));
        play = make<PlayState>();
        PixG::switchState(play);
        const auto t0 = std::chrono::steady_clock::now();
        advance(false);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }

    // A new play state, past the count-in, then played (undrawn) to the
    // middle of the song and drawn for the last 2 s before it.
    bool start() {
        open();
        Conductor::songPosition = -1;
        step(false);
        const double middle = std::floor(length / 2);
        for (int guard = 0; guard < 20000 && Conductor::songPosition < middle - 2000; ++guard) step(false);
        if (Conductor::songPosition < middle - 2000) return false;  // the song does not run
        for (int i = 0; i < 240; ++i) step(true);
        return true;
    }

    // The frame on the window: the display list drawn by GL, finished.
    void show() {
        windowkit::Window& w = *app->window();
        w.render();
        benchmark::DoNotOptimize(w.renderer().readPixels(0, 0, 1, 1, w.stage().get_stageHeight()));
        w.swap();
    }

    // Before a step: the mixer keeps time with the clock (the audio thread's
    // work in the game), the presses of the notes due in the step go down and
    // those of the last step come up.
    void prepare() {
        mixed += 1000.0 / 120;
        const int64_t target = displaykit::Mixer::msToFrames(mixed);
        displaykit::Mixer::advance(static_cast<int>(target - mixedFrames));
        mixedFrames = target;
        for (int lane = 0; lane < 4; ++lane)
            if (down[lane]) key(kLaneKey[lane], false), down[lane] = false;
        const double next = Conductor::songPosition + 1000.0 / 120;
        for (const auto& n : play->notes->members)
            if (n && n->mustPress && !n->isSustainNote && n->strumTime <= next && !n->wasGoodHit &&
                n->noteData >= 0 && n->noteData < 4 && !down[n->noteData])
                key(kLaneKey[n->noteData], true), down[n->noteData] = true;
    }
    // One frame of the game: 25 ms every three frames make one update step
    // of 1/120 s each, then the draw (skipped while the state is invisible).
    void advance(bool draw) {
        play->visible = draw;
        static const int kFrameMs[3] = {9, 8, 8};
        now += kFrameMs[frameIndex++ % 3];
        game->onEnterFrame();
    }
    void step(bool draw) {
        prepare();
        advance(draw);
    }

    int liveNotes() const { return play->notes->length; }

private:
    int now = 1000;
    int frameIndex = 0;
    double mixed = 0;
    int64_t mixedFrames = 0;
    bool down[4] = {false, false, false, false};

    static void key(int code, bool isDown) {
        displaykit::KeyboardEvent e(
            isDown ? displaykit::KeyboardEvent::KEY_DOWN : displaykit::KeyboardEvent::KEY_UP, true, false, 0,
            static_cast<uint32_t>(code));
        displaykit::Lib::stage()->dispatchEvent(e);
    }
};

// Made by the first benchmark, taken down by main after the last.
PlayBench* gBench = nullptr;
PlayBench& bench() {
    if (!gBench) gBench = new PlayBench;
    return *gBench;
}

void run(benchmark::State& state, bool draw) {
    PlayBench& b = bench();
    // Every run (and repetition) from the same point of the song.
    static bool fresh = true;
    if (b.ready && !fresh) b.ready = b.start();
    fresh = false;
    if (!b.ready) {
        state.SkipWithError("this build has no generated assets");
        return;
    }
    double notes = 0;
    const int hitsBefore = PlayState::sicks + PlayState::goods + PlayState::bads + PlayState::shits;
    for (auto _ : state) {
        state.PauseTiming();
        b.prepare();
        state.ResumeTiming();
        b.advance(draw);
        notes += b.liveNotes();
    }
    state.counters["notes"] = benchmark::Counter(notes / static_cast<double>(state.iterations()));
    state.counters["hits"] =
        PlayState::sicks + PlayState::goods + PlayState::bads + PlayState::shits - hitsBefore;
    state.SetLabel(b.song + " (hard)");
}

void PlayStateUpdate(benchmark::State& state) { run(state, false); }

// The play state's create and its first frame on the window.
void PlayStateCreate(benchmark::State& state) {
    PlayBench& b = bench();
    if (!b.ready) {
        state.SkipWithError("this build has no generated assets");
        return;
    }
    double create = 0;
    for (auto _ : state) {
        create += b.open();
        b.advance(true);
        b.show();
    }
    state.counters["create_ms"] = create / static_cast<double>(state.iterations());
    state.SetLabel(b.song + " (hard)");
    b.ready = b.start();
}
void PlayStateUpdateDraw(benchmark::State& state) { run(state, true); }

// A second or so of song per run, so both stay in the middle of it.
BENCHMARK(PlayStateCreate)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayStateUpdate)->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlayStateUpdateDraw)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Nothing ran (a listing, or a filter that matches none): nothing to take down.
    if (!gBench) return 0;
    // The game leaves the stage before the engine's statics go.
    if (gBench->game && gBench->game->get_parent())
        gBench->game->get_parent()->removeChild(gBench->game.get());
    std::unique_ptr<windowkit::Application> app = std::move(gBench->app);
    delete gBench;
    PixG::staticInit();
    displaykit::Lib::resetForTests();
    return 0;
}
