// A whole song, headless: a chart in free play played with key presses until
// its instrumental ends, then the replay of that run watched to its end.
#include <gtest/gtest.h>

#include <filesystem>

#include "FreeplayState.h"
#include "PixSound.h"
#include "PixText.h"
#include "PlayEndTestSupport.h"
#include "Replay.h"
#include "displaykit/events/KeyboardEvent.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Stage.h"

using namespace playend;
using playtest::chart;

namespace fs = std::filesystem;

namespace {

constexpr int kLaneKey[4] = {PixKey::LEFT, PixKey::DOWN, PixKey::UP, PixKey::RIGHT};

class WholeSongTest : public PlayEndTest {
protected:
    // A key goes down or up as the platform reports it.
    static void key(int code, bool down) {
        displaykit::KeyboardEvent e(
            down ? displaykit::KeyboardEvent::KEY_DOWN : displaykit::KeyboardEvent::KEY_UP, true, false, 0,
            static_cast<uint32_t>(code));
        displaykit::Lib::stage()->dispatchEvent(e);
    }
    static std::vector<fs::path> replayFiles() {
        std::vector<fs::path> files;
        if (!fs::exists(Replay::folder)) return files;
        for (const auto& f : fs::directory_iterator(Replay::folder)) files.push_back(f.path());
        return files;
    }
    static Dynamic fixture() {
        return chart("Tutorial", 100,
                     {{true, {{1200, 0}, {1800, 1}, {2400, 2}, {3000, 3}}}, {false, {{3600, 1}}}}, "hero",
                     "pal", false);
    }
    // Plays the state until the game has left it; presses each lane's key at its note.
    void playThrough(const std::shared_ptr<PlayState>& s, bool pressKeys) {
        const double times[4] = {1200, 1800, 2400, 3000};
        int next = 0;
        ASSERT_TRUE(until(
            [&] {
                if (PixG::get_state() != s) return true;
                if (pressKeys && next < 4 && Conductor::songPosition >= times[next] - 10) {
                    key(kLaneKey[next], true);
                    frame(10);
                    key(kLaneKey[next], false);
                    next++;
                }
                return false;
            },
            12000, 10));
        EXPECT_EQ(next, pressKeys ? 4 : 0);
    }
};

TEST_F(WholeSongTest, AFreePlaySongEndsWithOneReplayAndItsScore) {
    TraceCapture traces;
    auto s = play(fixture());
    playThrough(s, true);
    ASSERT_NE(std::dynamic_pointer_cast<FreeplayState>(PixG::get_state()), nullptr);
    frames(20, 10);

    int ends = 0;
    for (const auto& l : traces.messages) ends += l == "WENT BACK TO FREEPLAY??";
    EXPECT_EQ(ends, 1);
    EXPECT_GT(s->songScore, 0);
    EXPECT_EQ(Highscore::songScores[Highscore::formatSong("Tutorial", 1)], s->songScore);

    const auto files = replayFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string().rfind("replay-Tutorial-time", 0), 0u) << files[0];
    const Dynamic json = Dynamic::parseJson(readText(files[0]));
    // The options the run was judged with follow.
    EXPECT_EQ(json.keys(),
              (std::vector<std::string>{"timestamp", "keyPresses", "keyReleases", "replayGameVer", "songDiff",
                                        "songName", "offset", "downscroll"}));
    EXPECT_EQ(json.get("replayGameVer").str(), "1.0");
    EXPECT_EQ(json.get("songDiff").asInt(), 1);
    EXPECT_EQ(json.get("songName").str(), "tutorial");
    const Dynamic presses = json.get("keyPresses"), releases = json.get("keyReleases");
    ASSERT_EQ(presses.size(), 4u);
    ASSERT_EQ(releases.size(), 4u);
    const char* names[4] = {"left", "down", "up", "right"};
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(presses.at(i).get("key").str(), names[i]);
        EXPECT_NEAR(presses.at(i).get("time").asFloat(), 1200 + 600.0 * i, 20);
        EXPECT_EQ(releases.at(i).get("key").str(), names[i]);
        EXPECT_GT(releases.at(i).get("time").asFloat(), presses.at(i).get("time").asFloat());
    }

    // Watching that replay plays the same hits, stores the score and writes nothing.
    const int score = s->songScore;
    Highscore::initStatics();
    PlayState::rep = Replay::LoadReplay(files[0].filename().string());
    PlayState::loadRep = true;
    auto watched = play(fixture());
    playThrough(watched, false);
    ASSERT_NE(std::dynamic_pointer_cast<FreeplayState>(PixG::get_state()), nullptr);
    EXPECT_EQ(replayFiles().size(), 1u);
    EXPECT_EQ(watched->songScore, score);
    EXPECT_EQ(Highscore::songScores[Highscore::formatSong("Tutorial", 1)], score);
}

// A whole song of single notes and chords of two, three and four keys, some
// held, played by key events early, on time and late (some notes left alone),
// at 120 and at 60 update steps a second; its replay file, read back, plays the
// same run again.
class ReplayedSongTest : public WholeSongTest, public ::testing::WithParamInterface<int> {
protected:
    struct Group {
        double time;
        std::vector<int> lanes;
        bool hold;
        double offset;  // press time - note time
        bool pressed;
    };
    // One group every 500 ms (a beat at 120 bpm), in a repeating pattern.
    static std::vector<Group> groups(bool holds = true) {
        const std::vector<std::vector<int>> chords = {{0}, {1, 2}, {0, 1, 3}, {0, 1, 2, 3}, {2}, {3, 0},
                                                      {1}, {2, 3, 1}, {3}, {0, 2}};
        const double offsets[] = {0, 25, -35, 65, -60, 100, 12, -5, 45, -20, 70, 30, -50};
        std::vector<Group> out;
        for (int i = 0; i < 100; i++) {
            Group g{2000.0 + 500 * i, chords[i % 10], holds && i % 7 == 3, offsets[i % 13], i % 17 != 5};
            // A hold is pressed near its time (its pieces are then hit in the same steps
            // as in playback, which holds every lane) and kept until its last piece.
            if (g.hold) g.offset = std::min(std::abs(g.offset), 30.0);
            if (g.hold) g.pressed = true;
            out.push_back(g);
        }
        return out;
    }
    static Dynamic song(bool holds = true) {
        std::vector<playtest::N> notes;
        for (const auto& g : groups(holds))
            for (int lane : g.lanes) notes.push_back({g.time, static_cast<double>(lane), g.hold ? 375.0 : 0});
        return chart("Tutorial", 120, {{true, notes}}, "hero", "pal", false);
    }
    struct Result {
        int score, sicks, goods, bads, shits, misses, combo, totalPlayed;
        double accuracy, health, totalNotesHit;
        std::string line;
    };
    static Result result(const PlayState& s) {
        return {s.songScore,   PlayState::sicks,  PlayState::goods,   PlayState::bads,
                PlayState::shits, PlayState::misses, s.combo,       s.totalPlayed,
                s.accuracy,    s.health,          s.totalNotesHit, s.scoreTxt->text};
    }

    static void expectTheSameRun(const Result& again, const Result& first) {
        EXPECT_EQ(again.sicks, first.sicks);
        EXPECT_EQ(again.goods, first.goods);
        EXPECT_EQ(again.bads, first.bads);
        EXPECT_EQ(again.shits, first.shits);
        EXPECT_EQ(again.misses, first.misses);
        EXPECT_EQ(again.score, first.score);
        EXPECT_EQ(again.combo, first.combo);
        EXPECT_EQ(again.totalPlayed, first.totalPlayed);
        EXPECT_EQ(again.totalNotesHit, first.totalNotesHit);
        EXPECT_EQ(again.accuracy, first.accuracy);
        EXPECT_EQ(again.health, first.health);
        EXPECT_EQ(again.line, first.line);
        EXPECT_EQ(replayFiles().size(), 1u);
    }

    int stepMs10 = 0;  // ten times the step length, in ms
    std::vector<int> pattern;
    size_t next = 0;
    // One frame of the repeating pattern: one update step each.
    void tick() {
        frame(pattern[next]);
        next = (next + 1) % pattern.size();
    }
    // Runs the state until the game has left it; with keys, presses and lets go
    // of each group's keys at its times.
    void run(const std::shared_ptr<PlayState>& s, bool keys) {
        struct Action {
            double at;
            std::vector<int> lanes;
            bool down;
        };
        std::vector<Action> actions;
        if (keys)
            for (const auto& g : groups()) {
                if (!g.pressed) continue;
                actions.push_back({g.time + g.offset, g.lanes, true});
                actions.push_back({g.hold ? g.time + 400 : g.time + g.offset + 50, g.lanes, false});
            }
        std::stable_sort(actions.begin(), actions.end(), [](const Action& a, const Action& b) { return a.at < b.at; });
        size_t done = 0;
        next = 0;
        for (int i = 0; i < 20000 && PixG::get_state() == s; i++) {
            // A key goes down or up before the step whose clock first reaches its time.
            while (done < actions.size() && Conductor::songPosition + stepMs10 / 10.0 >= actions[done].at) {
                for (int lane : actions[done].lanes) key(kLaneKey[lane], actions[done].down);
                done++;
            }
            tick();
        }
        EXPECT_NE(PixG::get_state(), s) << "the song did not end";
        EXPECT_EQ(done, actions.size());
    }
};

TEST_P(ReplayedSongTest, ItsReplayPlaysTheSameRun) {
    const int rate = GetParam();
    PixG::fixedTimestep = true;
    PixG::set_updateFramerate(rate);
    PixG::set_drawFramerate(rate);
    pattern = rate == 120 ? std::vector<int>{8, 8, 9} : std::vector<int>{17, 17, 16};
    stepMs10 = 10000 / rate;
    setOption("accuracyDisplay", true);

    auto recorded = play(song());
    run(recorded, true);
    const Result first = result(*recorded);
    EXPECT_GT(first.sicks, 0);
    EXPECT_GT(first.goods, 0);
    EXPECT_GT(first.bads, 0);

    const auto files = replayFiles();
    ASSERT_EQ(files.size(), 1u);
    PlayState::rep = Replay::LoadReplay(files[0].filename().string());
    ASSERT_TRUE(PlayState::rep->loaded);
    PlayState::loadRep = true;
    auto watched = play(song());
    run(watched, false);
    expectTheSameRun(result(*watched), first);
}

// The clock moving by each frame's milliseconds (one update step a frame),
// and the replay watched on frames of other lengths than the run's, a slow
// one among them, with another offset and downscroll set: each press is
// still judged as it was when it was played.
TEST_P(ReplayedSongTest, ItsReplayWatchedOnFramesOfOtherLengthsPlaysTheSameRun) {
    const int rate = GetParam();
    PixG::fixedTimestep = false;
    PixG::set_updateFramerate(rate);
    PixG::set_drawFramerate(rate);
    pattern = rate == 120 ? std::vector<int>{8, 8, 9} : std::vector<int>{17, 17, 16};
    stepMs10 = 10000 / rate;
    setOption("accuracyDisplay", true);

    auto recorded = play(song());
    run(recorded, true);
    const Result first = result(*recorded);
    EXPECT_GT(first.bads, 0);

    const auto files = replayFiles();
    ASSERT_EQ(files.size(), 1u);
    PlayState::rep = Replay::LoadReplay(files[0].filename().string());
    PlayState::loadRep = true;
    pattern = rate == 120 ? std::vector<int>{9, 7, 8, 9, 8, 24} : std::vector<int>{16, 18, 17, 33};
    setOption("offset", 30);
    setOption("downscroll", true);
    auto watched = play(song());
    run(watched, false);
    expectTheSameRun(result(*watched), first);
}

// The same presses, each made at its own song time between two frames (its
// key event stamped with that moment), at 120 frames a second and at about
// 20 on a busy machine: every press gets the same rating. (Without holds: at
// one note brought on screen per update, a hold's many pieces keep the notes
// after it off the screen for a while at 20 updates a second.)
TEST_F(ReplayedSongTest, PressesMadeByTimeGetTheirRatingsAtAnyFrameRate) {
    PixG::fixedTimestep = false;
    setOption("accuracyDisplay", true);
    auto runAt = [&](int rate, std::vector<int> frames) {
        PixG::set_updateFramerate(rate);
        PixG::set_drawFramerate(rate);
        pattern = std::move(frames);
        next = 0;
        auto s = play(song(false));
        struct Action {
            double at;
            std::vector<int> lanes;
            bool down;
        };
        std::vector<Action> actions;
        for (const auto& g : groups(false)) {
            if (!g.pressed) continue;
            actions.push_back({g.time + g.offset, g.lanes, true});
            actions.push_back({g.time + g.offset + 30, g.lanes, false});
        }
        std::stable_sort(actions.begin(), actions.end(),
                         [](const Action& a, const Action& b) { return a.at < b.at; });
        size_t done = 0;
        for (int i = 0; i < 20000 && PixG::get_state() == s; i++) {
            // Each key moves at its time: after this frame's clock, before the next one's.
            const double step = pattern[next];
            while (done < actions.size() && Conductor::songPosition + step >= actions[done].at) {
                const double stamp = now + (actions[done].at - Conductor::songPosition);
                for (int lane : actions[done].lanes) {
                    displaykit::KeyboardEvent e(actions[done].down ? displaykit::KeyboardEvent::KEY_DOWN
                                                                   : displaykit::KeyboardEvent::KEY_UP,
                                                true, false, 0, static_cast<uint32_t>(kLaneKey[lane]));
                    e.timeStamp = stamp;
                    displaykit::Lib::stage()->dispatchEvent(e);
                }
                done++;
            }
            tick();
        }
        EXPECT_NE(PixG::get_state(), s) << "the song did not end";
        EXPECT_EQ(done, actions.size());
        return result(*s);
    };
    const Result fast = runAt(120, {8, 8, 9});
    fs::remove_all(Replay::folder);
    const Result slow = runAt(20, {47, 52, 49, 55, 45});
    EXPECT_GT(fast.goods, 0);
    EXPECT_GT(fast.bads, 0);
    EXPECT_EQ(slow.sicks, fast.sicks);
    EXPECT_EQ(slow.goods, fast.goods);
    EXPECT_EQ(slow.bads, fast.bads);
    EXPECT_EQ(slow.shits, fast.shits);
    EXPECT_EQ(slow.misses, fast.misses);
    EXPECT_EQ(slow.score, fast.score);
    // Accuracy weighs each press by its distance, which the song clock's
    // whole milliseconds heard leave within a millisecond.
    EXPECT_NEAR(slow.accuracy, fast.accuracy, 0.01);
}

INSTANTIATE_TEST_SUITE_P(StepsASecond, ReplayedSongTest, ::testing::Values(120, 60));

}  // namespace
