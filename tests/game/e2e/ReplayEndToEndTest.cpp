// Runs recorded in free play and watched from the replay menu, through the
// real program on the frame clock: the watched run stores the score of the
// run it recorded and ends on the same score line, however the keys met the
// notes, whatever frame each run is built on and whatever offset is set when
// it is watched.
#include <cstdint>
#include <functional>
#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

#include "EndToEndSupport.h"

namespace {

constexpr double kFrameMs = 1000.0 / 120;
const char* const kLaneKeys[4] = {"LEFT", "DOWN", "UP", "RIGHT"};

// A generator of the test's own, so that its keys are the same on every machine.
class Seeded {
public:
    explicit Seeded(uint64_t seed) : state_(seed) {}
    double uniform() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state_ >> 11) / double(1ULL << 53);
    }
    double gauss(double sigma) {
        const double u = std::max(uniform(), 1e-12), v = uniform();
        return sigma * std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * v);
    }

private:
    uint64_t state_;
};

struct ChartNote {
    double time;
    int lane;
    double sustain;
};

// The player's notes of a chart file of the built game, earliest first.
std::vector<ChartNote> playerNotes(const fs::path& chartFile, double& bpm) {
    Dynamic song = Dynamic::parseJson(readAll(chartFile))["song"];
    bpm = song["bpm"].asFloat();
    std::vector<ChartNote> notes;
    for (size_t s = 0; s < song["notes"].size(); ++s) {
        Dynamic section = song["notes"][s];
        const bool mustHit = section["mustHitSection"].asBool();
        for (size_t n = 0; n < section["sectionNotes"].size(); ++n) {
            Dynamic note = section["sectionNotes"][n];
            const int data = note[1].asInt();
            if (mustHit != (data < 4)) continue;  // the opponent's
            notes.push_back({note[0].asFloat(), data % 4, note[2].asFloat()});
        }
    }
    std::stable_sort(notes.begin(), notes.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return notes;
}

// How one press goes: its lane, its song time and how long it is held.
struct Press {
    int lane;
    double at;
    double heldMs;
};

// The key lines of presses in a play state made at frame madeAt that counts
// in countIn ms; a press from pausedAt on comes pauseFrames later. A lane's
// key is let go before it goes down again.
std::vector<std::string> pressLines(std::vector<Press> presses, double madeAt, double countIn,
                                    double pausedAt = 1e12, int pauseFrames = 0) {
    std::stable_sort(presses.begin(), presses.end(), [](auto& a, auto& b) { return a.at < b.at; });
    auto frameOf = [&](double ms) {
        return long(std::lround(madeAt + (countIn + ms) / kFrameMs)) + (ms >= pausedAt ? pauseFrames : 0);
    };
    std::multimap<long, std::string> lines;
    std::map<int, long> free;  // the first frame each lane's key can go down again
    for (const Press& p : presses) {
        long down = std::max(frameOf(p.at), free[p.lane]);
        long up = std::max(down + 2, frameOf(p.at + p.heldMs));
        if (p.at < pausedAt && p.at + p.heldMs >= pausedAt) up = frameOf(pausedAt - 50);
        if (up <= down) continue;
        lines.emplace(down, std::to_string(down) + " " + kLaneKeys[p.lane] + " down");
        lines.emplace(up, std::to_string(up) + " " + kLaneKeys[p.lane] + " up");
        free[p.lane] = up + 1;
    }
    std::vector<std::string> out;
    for (auto& [frame, line] : lines) out.push_back(line);
    return out;
}

// The health bar's row, its player's green and its opponent's red apart.
std::vector<int> healthBar(const windowkit::Image& frame) {
    std::vector<int> row;
    for (int x = 345; x < 935; ++x) {
        const uint32_t p = frame.pixels[size_t(657) * frame.width + x];
        row.push_back(((p >> 8) & 0xFF) > 0xC0 ? 1 : ((p >> 16) & 0xFF) > 0xC0 ? 2 : 0);
    }
    return row;
}

// The pure white of the score line's letters, below the health bar and right of the icons.
std::vector<bool> scoreLineLetters(const windowkit::Image& frame) {
    std::vector<bool> white;
    for (int y = 688; y < std::min(frame.height, 720); ++y)
        for (int x = 440; x < std::min(frame.width, 1100); ++x) {
            const uint32_t p = frame.pixels[size_t(y) * frame.width + x];
            white.push_back(((p >> 16) & 0xFF) >= 0xF0 && ((p >> 8) & 0xFF) >= 0xF0 && (p & 0xFF) >= 0xF0);
        }
    return white;
}

class ReplayEndToEnd : public EndToEnd {
protected:
    // A run of one chart: how to reach it in free play, when its play state
    // is made and how it is played.
    struct Run {
        std::string chart;                   // below the built game's assets/data
        std::string scoreKey;                // its key in the stored scores
        std::vector<std::string> menu;       // from the start into the play state
        double madeAt = 1287;                // the play state's frame
        std::vector<std::string> play;       // the keys of the song itself
        int pauseFrames = 0;                 // frames the song stood in a pause
        Dynamic watchSave;                   // the save the replay is watched with (a record, or null)
        Dynamic recordSave;                  // the save the run is recorded with (a record, or null)
        std::vector<int> watchDelays = {0};  // frames the replay menu waits before each watching
        size_t playStates = 1;               // the play states the recording makes
    };

    std::vector<ChartNote> notes(const std::string& chart, double& bpm) const {
        return playerNotes(bin_ / "assets" / "data" / chart, bpm);
    }

    static void writeSave(const fs::path& dataHome, const Dynamic& save) {
        fs::create_directories(dataHome / "pixgame" / "corvo17");
        std::ofstream(dataHome / "pixgame" / "corvo17" / "quaverly.json") << save.toJson();
    }

    // The song position each frame of a run drew its notes at (PIX_SONG_TIMES), by frame.
    std::map<long, double> songPositions(int frames, const std::vector<std::string>& script,
                                         const Dynamic& save) {
        const fs::path times = dir_ / "song-times.txt";
        extraEnv_.push_back("PIX_SONG_TIMES=" + times.string());
        dataHome_ = dir_ / "positions";
        fs::remove_all(dataHome_);
        if (save.isRecord()) writeSave(dataHome_, save);
        const ProgramRun r = run(frames, script);
        dataHome_.clear();
        extraEnv_.pop_back();
        EXPECT_EQ(r.exitCode, 0) << r.out;
        std::map<long, double> at;
        std::ifstream in(times);
        double frame, when, position, instrumental;
        while (in >> frame >> when >> position >> instrumental) at[long(frame)] = position;
        return at;
    }

    // Free play into its first row (the tutorial), after keys of its own.
    static std::vector<std::string> freePlay(const std::vector<std::string>& more = {}) {
        std::vector<std::string> script =
            keys({"720 DOWN down", "722 DOWN up", "750 ENTER down", "752 ENTER up"});
        script.insert(script.end(), more.begin(), more.end());
        script.insert(script.end(), {"1200 ENTER down", "1202 ENTER up"});
        return script;
    }

    static int storedScore(const fs::path& data, const std::string& key) {
        const fs::path file = data / "pixgame" / "corvo17" / "quaverly.json";
        if (!fs::exists(file)) return -1;
        const Dynamic scores = Dynamic::parseJson(readAll(file))["songScores"];
        return scores.get(key).isNull() ? -1 : scores.get(key).asInt();
    }

    // Records the run and watches its replay (once per delay): each watching
    // stores the recorded score and shows its score line, which is looked at
    // in a quiet moment after the last note (mid-beat, between the camera's
    // pulses) in runs of their own.
    void recordAndWatch(const Run& run) {
        double bpm = 0;
        const std::vector<ChartNote> chartNotes = notes(run.chart, bpm);
        ASSERT_FALSE(chartNotes.empty());
        const double beat = 60000 / bpm, countIn = 5 * beat;
        double lastMs = 0;
        for (const auto& n : chartNotes) lastMs = std::max(lastMs, n.time + n.sustain);
        const double quietAt = (4 * std::ceil((lastMs + 1500) / (4 * beat)) + 2.5) * beat;
        auto frameAt = [&](double madeAt, double ms, int paused) {
            return int(std::lround(madeAt + (countIn + ms) / kFrameMs)) + paused;
        };
        const int endFrames = 12000 / kFrameMs;

        const fs::path replays = ownFolder() / "assets" / "replays";
        const std::vector<std::string> script = plus(run.menu, run.play);

        ProgramRun recorded, recordedShot;
        // One pause in a thousand opens the other pause screen, whose way out
        // starts the song again: such runs are made anew.
        for (int tries = 0; tries < 3; ++tries) {
            fs::remove_all(replays);
            fs::create_directories(replays);
            for (const char* data : {"recorded", "recorded-shot"}) {
                fs::remove_all(dir_ / data);
                if (run.recordSave.isRecord()) writeSave(dir_ / data, run.recordSave);
            }
            dataHome_ = dir_ / "recorded";
            const StartedRun whole =
                start(frameAt(run.madeAt, lastMs, run.pauseFrames) + endFrames, script, {}, "-recorded");
            dataHome_ = dir_ / "recorded-shot";
            const StartedRun shot =
                start(frameAt(run.madeAt, quietAt, run.pauseFrames), script, {}, "-recorded-shot");
            recorded = finish(whole);
            recordedShot = finish(shot);
            if (count(recorded.out, "new BPM map") == run.playStates &&
                count(recordedShot.out, "new BPM map") == run.playStates)
                break;
        }
        ASSERT_EQ(recorded.exitCode, 0) << recorded.out;
        ASSERT_TRUE(recorded.says("WENT BACK TO FREEPLAY??")) << recorded.out;
        EXPECT_FALSE(recorded.says("Error")) << recorded.out;
        ASSERT_TRUE(recordedShot.hasFrame);
        const int score = storedScore(dir_ / "recorded", run.scoreKey);
        EXPECT_GT(score, 0) << recorded.out;
        const std::vector<bool> line = scoreLineLetters(recordedShot.frame);
        EXPECT_GT(std::count(line.begin(), line.end(), true), 500) << "no score line on the screen";
        const std::vector<int> health = healthBar(recordedShot.frame);
        ASSERT_EQ(replayFiles(replays).size(), 1u) << recorded.out;

        for (size_t n = 0; n < run.watchDelays.size(); ++n) {
            const int delay = run.watchDelays[n];
            SCOPED_TRACE("watched after " + std::to_string(delay) + " frames more");
            // Options, up to its last row "Load replays", then the one replay.
            std::vector<std::string> menu = keys(
                {"720 UP down", "722 UP up", "750 ENTER down", "752 ENTER up", "1250 UP down", "1252 UP up",
                 "1270 ENTER down", "1272 ENTER up", std::to_string(1620 + delay) + " ENTER down",
                 std::to_string(1622 + delay) + " ENTER up"});
            // The play state is made 1707 frames in (as free play's at 1287).
            const double madeAt = 1707 + delay;
            const std::string tag = "watched" + std::to_string(n);
            for (const char* kind : {"", "-shot"}) {
                fs::remove_all(dir_ / (tag + kind));
                if (run.watchSave.isRecord()) {
                    fs::create_directories(dir_ / (tag + kind) / "pixgame" / "corvo17");
                    std::ofstream(dir_ / (tag + kind) / "pixgame" / "corvo17" / "quaverly.json")
                        << run.watchSave.toJson();
                }
            }
            dataHome_ = dir_ / tag;
            const StartedRun watching = start(frameAt(madeAt, lastMs, 0) + endFrames, menu, {}, "-" + tag);
            dataHome_ = dir_ / (tag + "-shot");
            const StartedRun watchingShot = start(frameAt(madeAt, quietAt, 0), menu, {}, "-" + tag + "-shot");
            const ProgramRun watched = finish(watching), watchedShot = finish(watchingShot);
            dataHome_.clear();
            ASSERT_EQ(watched.exitCode, 0) << watched.out;
            ASSERT_TRUE(watched.says("WENT BACK TO FREEPLAY??")) << watched.out;
            EXPECT_FALSE(watched.says("Error")) << watched.out;
            EXPECT_EQ(storedScore(dir_ / tag, run.scoreKey), score) << watched.out;
            ASSERT_TRUE(watchedShot.hasFrame);
            const std::vector<bool> again = scoreLineLetters(watchedShot.frame);
            size_t differ = 0;
            for (size_t i = 0; i < line.size() && i < again.size(); ++i) differ += line[i] != again[i];
            EXPECT_EQ(differ, 0u) << "of the score line's pixels, see "
                                  << (dir_ / ("frame-" + tag + "-shot.png")) << " against "
                                  << (dir_ / "frame-recorded-shot.png");
            EXPECT_EQ(healthBar(watchedShot.frame), health) << "the health bar";
            EXPECT_EQ(replayFiles(replays).size(), 1u) << watched.out;
        }
    }
};

// Presses off their notes by a gauss of sigma ms, the share `alone` of the
// notes left alone, each key let go off its note's end likewise.
std::vector<Press> gaussPresses(const std::vector<ChartNote>& notes, uint64_t seed, double sigma,
                                double alone) {
    Seeded random(seed);
    std::vector<Press> presses;
    for (const auto& n : notes) {
        if (random.uniform() < alone) continue;
        const double off = random.gauss(sigma);
        presses.push_back({n.lane, n.time + off, std::max(20.0, n.sustain + random.gauss(sigma) - off)});
    }
    return presses;
}

}  // namespace

TEST_F(ReplayEndToEnd, PressesOffByAGaussAndNotesLeftAlone) {
    Run run;
    run.chart = "tutorial/tutorial.json";
    run.scoreKey = "Tutorial";
    run.menu = freePlay();
    double bpm = 0;
    const std::vector<ChartNote> chart = notes(run.chart, bpm);
    run.play = pressLines(gaussPresses(chart, 35, 35, 0.25), run.madeAt, 5 * 60000 / bpm);
    recordAndWatch(run);
}

// Skiddle (the second row), with presses in the wrong lane, far off their
// notes and between notes; watched twice, the second time built on a frame
// of another phase.
TEST_F(ReplayEndToEnd, MissesAndOffTimePressesOnSkiddle) {
    Run run;
    run.chart = "skiddle/skiddle.json";
    run.scoreKey = "Skiddle";
    run.menu = freePlay({"1100 DOWN down", "1102 DOWN up"});
    run.watchDelays = {0, 31};
    double bpm = 0;
    const std::vector<ChartNote> chart = notes(run.chart, bpm);
    Seeded random(7);
    std::vector<Press> presses;
    for (size_t i = 0; i < chart.size(); ++i) {
        const ChartNote& n = chart[i];
        if (i % 6 == 5) {
            presses.push_back({(n.lane + 1) % 4, n.time, 60});
        } else if (i % 7 == 3) {
            const double off = (random.uniform() < 0.5 ? -1 : 1) * (90 + 60 * random.uniform());
            presses.push_back({n.lane, n.time + off, std::max(20.0, n.sustain - off)});
        } else {
            presses.push_back({n.lane, n.time + random.gauss(15), n.sustain + 20});
        }
        if (i + 1 < chart.size() && chart[i + 1].time - (n.time + n.sustain) > 600)
            presses.push_back({int(random.uniform() * 4), (n.time + n.sustain + chart[i + 1].time) / 2, 40});
    }
    run.play = pressLines(presses, run.madeAt, 5 * 60000 / bpm);
    recordAndWatch(run);
}

// A pause held 4 s in the middle of the song: its frames are not the song's.
TEST_F(ReplayEndToEnd, APauseHeldFourSeconds) {
    Run run;
    run.chart = "tutorial/tutorial.json";
    run.scoreKey = "Tutorial";
    run.menu = freePlay();
    run.pauseFrames = 480;
    double bpm = 0;
    const std::vector<ChartNote> chart = notes(run.chart, bpm);
    const double countIn = 5 * 60000 / bpm, pausedAt = 20000;
    std::vector<Press> presses;
    for (const Press& p : gaussPresses(chart, 4, 25, 0.1))
        if (std::abs(p.at - pausedAt) > 300) presses.push_back(p);
    run.play = pressLines(presses, run.madeAt, countIn, pausedAt, run.pauseFrames);
    const long pause = std::lround(run.madeAt + (countIn + pausedAt) / kFrameMs);
    for (long at : {pause, pause + run.pauseFrames}) {
        run.play.push_back(std::to_string(at) + " ENTER down");
        run.play.push_back(std::to_string(at + 2) + " ENTER up");
    }
    recordAndWatch(run);
}

// "Restart Song" from the pause menu 15 s in: the replay is the second go's.
TEST_F(ReplayEndToEnd, ARestartFromThePauseMenu) {
    Run run;
    run.chart = "tutorial/tutorial.json";
    run.scoreKey = "Tutorial";
    run.menu = freePlay();
    double bpm = 0;
    const std::vector<ChartNote> chart = notes(run.chart, bpm);
    const double countIn = 5 * 60000 / bpm;
    // Paused at frame 3500, "Restart Song" a row down; the fresh play state
    // is made 87 frames after the ENTER that chose it.
    std::vector<Press> first;
    for (const Press& p : gaussPresses(chart, 11, 30, 0.1))
        if (p.at + p.heldMs < (3500 - 1287) * kFrameMs - countIn - 300) first.push_back(p);
    run.play = pressLines(first, 1287, countIn);
    for (const char* line : {"3500 ENTER down", "3502 ENTER up", "3560 DOWN down", "3562 DOWN up",
                             "3590 ENTER down", "3592 ENTER up"})
        run.play.push_back(line);
    run.madeAt = 3590 + 87;
    run.playStates = 2;
    run.play = plus(run.play, pressLines(gaussPresses(chart, 12, 30, 0.1), run.madeAt, countIn));
    recordAndWatch(run);
}

// The hard chart (one step right in free play), its notes pressed off by a gauss of 25 ms.
TEST_F(ReplayEndToEnd, TheHardChart) {
    Run run;
    run.chart = "tutorial/tutorial-hard.json";
    run.scoreKey = "Tutorial-hard";
    run.menu = freePlay({"1100 RIGHT down", "1102 RIGHT up"});
    double bpm = 0;
    const std::vector<ChartNote> chart = notes(run.chart, bpm);
    run.play = pressLines(gaussPresses(chart, 25, 25, 0.05), run.madeAt, 5 * 60000 / bpm);
    recordAndWatch(run);
}

// Recorded with the offset at 0 and watched with it at 30 ms.
TEST_F(ReplayEndToEnd, TheOffsetChangedBetweenRecordingAndWatching) {
    Run run;
    run.chart = "tutorial/tutorial.json";
    run.scoreKey = "Tutorial";
    run.menu = freePlay();
    run.watchSave = Dynamic::record({{"offset", 30}});
    double bpm = 0;
    const std::vector<ChartNote> chart = notes(run.chart, bpm);
    run.play = pressLines(gaussPresses(chart, 30, 30, 0.1), run.madeAt, 5 * 60000 / bpm);
    recordAndWatch(run);
}

// A key pressed and let go between two frames of a song hits its note as a
// press held over frames does: every lone note tapped inside the frame before
// the one nearest it scores what the same notes pressed and held give.
TEST_F(ReplayEndToEnd, ATapBetweenTwoFramesHitsItsNote) {
    double bpm = 0;
    const std::vector<ChartNote> chart = notes("tutorial/tutorial.json", bpm);
    const double countIn = 5 * 60000 / bpm, madeAt = 1287;
    double lastMs = 0;
    std::vector<std::string> held, tapped;
    for (const ChartNote& n : chart) {
        lastMs = std::max(lastMs, n.time + n.sustain);
        if (n.sustain > 0) continue;
        const long frame = std::lround(madeAt + (countIn + n.time) / kFrameMs);
        const std::string lane = std::string(" ") + kLaneKeys[n.lane];
        held.push_back(std::to_string(frame) + lane + " down");
        held.push_back(std::to_string(frame + 3) + lane + " up");
        tapped.push_back(std::to_string(frame - 1) + ".5" + lane + " down");
        tapped.push_back(std::to_string(frame - 1) + ".75" + lane + " up");
    }
    ASSERT_GT(held.size(), 20u);
    const int frames = int(std::lround(madeAt + (countIn + lastMs) / kFrameMs)) + int(12000 / kFrameMs);
    int scores[2];
    for (int i = 0; i < 2; ++i) {
        dataHome_ = dir_ / (i ? "tapped" : "held");
        const ProgramRun r = run(frames, plus(freePlay(), i ? tapped : held));
        dataHome_.clear();
        ASSERT_EQ(r.exitCode, 0) << r.out;
        ASSERT_TRUE(r.says("WENT BACK TO FREEPLAY??")) << r.out;
        scores[i] = storedScore(dir_ / (i ? "tapped" : "held"), "Tutorial");
    }
    EXPECT_GT(scores[0], 0);
    EXPECT_EQ(scores[1], scores[0]);
}

// Presses made on both edges of the ratings "sick" and "good" (0.35 and 0.45
// safe zones from their notes, early and late, on the edge to the last bit
// and a bit to either side), each between two frames, recorded and watched:
// the watched run stores the recorded score. (Two safe zones, the edge of
// "shit", lie outside the window a note can be hit in.)
TEST_F(ReplayEndToEnd, PressesOnTheEdgesOfTheRatings) {
    Run run;
    run.chart = "tutorial/tutorial.json";
    run.scoreKey = "Tutorial";
    run.menu = freePlay();
    // The tutorial's notes all fall on one phase of the frames; an offset of
    // 1 ms puts every edge where a press between two frames can reach it.
    const double offset = 1;
    run.recordSave = Dynamic::record({{"offset", offset}});
    double bpm = 0;
    const std::vector<ChartNote> chart = notes(run.chart, bpm);
    const double countIn = 5 * 60000 / bpm;
    double lastMs = 0;
    for (const auto& n : chart) lastMs = std::max(lastMs, n.time + n.sustain);
    // Every note hit on its nearest frame: what the other notes get, and the
    // song positions of the run (the keys do not move the clock).
    std::map<const ChartNote*, std::vector<std::pair<long, std::string>>> pressOf;
    for (const ChartNote& n : chart) {
        const long down = std::lround(run.madeAt + (countIn + n.time + offset) / kFrameMs);
        const long up = down + 2 + std::lround(n.sustain / kFrameMs);
        pressOf[&n] = {{down, std::to_string(down) + " " + kLaneKeys[n.lane] + " down"},
                       {up, std::to_string(up) + " " + kLaneKeys[n.lane] + " up"}};
    }
    std::vector<std::string> everyNote;
    for (auto& [note, lines] : pressOf)
        for (auto& [frame, line] : lines) everyNote.push_back(line);
    const std::map<long, double> pos =
        songPositions(int(std::lround(run.madeAt + (countIn + lastMs) / kFrameMs)) + 60,
                      plus(run.menu, everyNote), run.recordSave);
    ASSERT_GT(pos.size(), 2000u);
    // The frame clock as the program keeps it: each frame one period later.
    std::map<long, double> clock;
    double ms = 0;
    for (long f = 1; f <= pos.rbegin()->first; ++f) clock[f] = ms += kFrameMs;

    // The press rated nearest `target` (to a few bits: the song time of a
    // press between frames is not every double), written as a frame with a
    // fraction and found the way the program maps it onto the song clock.
    struct Line {
        long frame;
        std::string at;
        double time;
    };
    auto lineFor = [&](double target) -> std::optional<Line> {
        for (auto it = std::next(pos.begin()); it != pos.end(); ++it) {
            const long f = it->first;
            const double now = it->second, before = std::prev(it)->second;
            if (!pos.count(f - 1) || target > now || target < before) continue;
            auto rated = [&](double at) {
                const double stamp = clock[f] - (double(f) - at) * kFrameMs;
                return std::clamp(now - (clock[f] - stamp), std::min(before, now), now);
            };
            double at = double(f) - (now - target) / kFrameMs, best = at;
            for (int step = 0; step < 64; ++step) {
                if (std::abs(rated(at) - target) < std::abs(rated(best) - target)) best = at;
                at = std::nextafter(at, rated(at) < target ? 1e9 : -1e9);
            }
            if (!(best > double(f - 1) && best < double(f)) || std::abs(rated(best) - target) > 1e-11)
                return std::nullopt;
            char text[64];
            auto end = std::to_chars(text, text + sizeof text, best).ptr;
            return Line{f, std::string(text, end), rated(best)};
        }
        return std::nullopt;
    };
    // Twelve presses: on the edge of "sick" (0.35) and of "good" (0.45), late
    // and early, each on the edge, 4e-12 ms toward the note and as much away
    // from it; each note takes the first not yet made that a press between
    // its frames can reach, round after round.
    const double z = 166.66666666666666;
    std::vector<int> made(12, 0);
    size_t exact = 0;
    for (const ChartNote& n : chart) {
        if (n.sustain > 0) continue;
        const double strum = offset + n.time;
        const int round = *std::min_element(made.begin(), made.end());
        for (int edge = 0; edge < 12; ++edge) {
            if (made[edge] > round) continue;
            const double zone = edge / 6 ? z * 0.45 : z * 0.35;
            const bool early = (edge / 3) % 2;
            const double onEdge = early ? strum - zone : strum + zone;
            const int nudge = edge % 3;
            const auto line = lineFor(onEdge + (nudge == 0 ? 0 : ((nudge == 1) == early ? 4e-12 : -4e-12)));
            if (!line) continue;
            exact += std::abs(strum - line->time) == zone;
            pressOf[&n] = {{line->frame, line->at + " " + kLaneKeys[n.lane] + " down"},
                           {line->frame + 1, std::to_string(line->frame + 1) + " " + kLaneKeys[n.lane] + " up"}};
            ++made[edge];
            break;
        }
    }
    for (int edge = 0; edge < 12; ++edge) EXPECT_GE(made[edge], 2) << "edge case " << edge;
    EXPECT_GE(exact, 4u) << "presses exactly on an edge";
    for (auto& [note, lines] : pressOf)
        for (auto& [frame, line] : lines) run.play.push_back(line);
    recordAndWatch(run);
}
