// A whole song, headless: a chart in free play played with key presses until
// its instrumental ends, then the replay of that run watched to its end.
#include <gtest/gtest.h>

#include <filesystem>

#include "FreeplayState.h"
#include "PixSound.h"
#include "PlayEndTestSupport.h"
#include "Replay.h"
#include "displaykit/KeyboardEvent.h"
#include "displaykit/Lib.h"
#include "displaykit/Stage.h"

using namespace playend;
using playtest::chart;

namespace fs = std::filesystem;

namespace {

// Indexed by lane, in the same order as the key names expected in the replay: lane 2 is up.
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
        // directory_iterator throws on a folder that does not exist, so a missing folder counts as
        // no replays.
        if (!fs::exists(Replay::folder)) return files;
        for (const auto& f : fs::directory_iterator(Replay::folder)) files.push_back(f.path());
        return files;
    }
    // At 100 bpm a beat is 600 ms, so the four player notes fall on successive beats from 1200.
    // The last note sits in a section that is not the player's, and playThrough presses nothing
    // for it.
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
                // Checked before any key is sent, so the polling stops as soon as another state
                // has taken over.
                if (PixG::get_state() != s) return true;
                if (pressKeys && next < 4 && Conductor::songPosition >= times[next] - 10) {
                    key(kLaneKey[next], true);
                    // The frame between down and up lets the game update while the key is held.
                    // Without it both events would arrive before the same update.
                    frame(10);
                    key(kLaneKey[next], false);
                    next++;
                }
                return false;
            },
            12000, 10));
        // Catches a song that ended before all four keys were sent, and confirms that the watched
        // run got no key from here.
        EXPECT_EQ(next, pressKeys ? 4 : 0);
    }
};

TEST_F(WholeSongTest, AFreePlaySongEndsWithOneReplayAndItsScore) {
    TraceCapture traces;
    auto s = play(fixture());
    playThrough(s, true);
    ASSERT_NE(std::dynamic_pointer_cast<FreeplayState>(PixG::get_state()), nullptr);
    // Runs on a little after the switch so that a second ending of the same song would show up in
    // the count of trace lines and in the replay folder.
    frames(20, 10);

    int ends = 0;
    for (const auto& l : traces.lines) ends += l == "WENT BACK TO FREEPLAY??";
    EXPECT_EQ(ends, 1);
    EXPECT_GT(s->songScore, 0);
    EXPECT_EQ(Highscore::songScores[Highscore::formatSong("Tutorial", 1)], s->songScore);

    const auto files = replayFiles();
    ASSERT_EQ(files.size(), 1u);
    // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
    // rest of the name open.
    EXPECT_EQ(files[0].filename().string().rfind("replay-Tutorial-time", 0), 0u) << files[0];
    const Dynamic json = Dynamic::parseJson(readText(files[0]));
    EXPECT_EQ(json.keys(), (std::vector<std::string>{"timestamp", "keyPresses", "keyReleases",
                                                     "replayGameVer", "songDiff", "songName"}));
    EXPECT_EQ(json.get("replayGameVer").str(), "1.0");
    EXPECT_EQ(json.get("songDiff").asInt(), 1);
    EXPECT_EQ(json.get("songName").str(), "tutorial");
    const Dynamic presses = json.get("keyPresses"), releases = json.get("keyReleases");
    ASSERT_EQ(presses.size(), 4u);
    ASSERT_EQ(releases.size(), 4u);
    const char* names[4] = {"left", "down", "up", "right"};
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(presses.at(i).get("key").str(), names[i]);
        // The notes lie at 1200 + 600 * i, so the last is at 3000. The tolerance of 20 ms covers a
        // press sent up to 10 ms early and the 10 ms frames.
        EXPECT_NEAR(presses.at(i).get("time").asFloat(), 1200 + 600.0 * i, 20);
        EXPECT_EQ(releases.at(i).get("key").str(), names[i]);
        EXPECT_GT(releases.at(i).get("time").asFloat(), presses.at(i).get("time").asFloat());
    }

    // Watching that replay plays the same hits, stores the score and writes nothing.
    const int score = s->songScore;
    // Clears the score stored by the first run. Otherwise the last check would pass even if the
    // watched run stored nothing.
    Highscore::initStatics();
    // Both statics must be set before play() builds the state, which then takes its hits from the
    // replay instead of the keyboard.
    PlayState::rep = Replay::LoadReplay(files[0].filename().string());
    PlayState::loadRep = true;
    auto watched = play(fixture());
    playThrough(watched, false);
    ASSERT_NE(std::dynamic_pointer_cast<FreeplayState>(PixG::get_state()), nullptr);
    EXPECT_EQ(replayFiles().size(), 1u);
    EXPECT_EQ(watched->songScore, score);
    EXPECT_EQ(Highscore::songScores[Highscore::formatSong("Tutorial", 1)], score);
}

}  // namespace
