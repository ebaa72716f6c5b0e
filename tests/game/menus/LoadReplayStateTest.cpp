// The replay menu: the replay folder's listing, the rows and details of good,
// outdated and unusable replays, and starting the play state on a replay.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LetterText.h"
#include "LoadReplayState.h"
#include "MenusTestSupport.h"
#include "OptionsMenu.h"
#include "PixKey.h"
#include "PixText.h"
#include "Replay.h"
#include "Song.h"

using menutest::MenuTest;

// Fills a temporary replay folder, opens the menu on it and drives it with key presses, then
// checks the rows, the details text and the static fields of PlayState. The files have to be in
// place before open, since the tests read the listing straight after it. tap runs one more step
// after the release and suits moving the selection, while hit stops right after the press so that
// requested can still see a pending switch. Replays come from record, which builds the JSON by
// hand, or from Replay itself.
class ReplayMenuTest : public MenuTest {
protected:
    std::vector<std::string> rows(const LoadReplayState& menu) {
        std::vector<std::string> out;
        for (const auto& r : menu.grpControls->members) out.push_back(r->text);
        return out;
    }
    // A replay file as the play state writes it.
    static std::string record(const std::string& song, const Dynamic& diff,
                              const std::string& version = "1.0") {
        // The difficulty goes in as a Dynamic and not an int so that a test can store a null one.
        // The single key press gives the playback test something to count.
        return Dynamic::record(
                   {{"timestamp", "2026-12-17 05:00:00"},
                    {"keyPresses", Dynamic::array({Dynamic::record({{"key", "left"}, {"time", 500}})})},
                    {"keyReleases", Dynamic::array()},
                    {"replayGameVer", version},
                    {"songDiff", diff},
                    {"songName", song}})
            .toJson();
    }
};

TEST_F(ReplayMenuTest, AnEmptyFolderShowsThePlaceholderAndIgnoresConfirm) {
    std::filesystem::create_directories(dir / "assets/replays");
    auto menu = open<LoadReplayState>();
    EXPECT_EQ(rows(*menu), (std::vector<std::string>{"No Replays..."}));
    EXPECT_TRUE(menu->actualNames.empty());
    EXPECT_EQ(menu->poggerDetails->text, "Replay Details - \nnone");
    // Opening the menu already plays the sound once. UP and DOWN then add one each, 1 + 2 = 3,
    // although with a single row the selection stays at 0.
    EXPECT_EQ(playing("scrollMenu"), 1);
    tap({PixKey::UP});
    tap({PixKey::DOWN});
    EXPECT_EQ(menu->curSelected, 0);
    EXPECT_EQ(playing("scrollMenu"), 3);
    // The placeholder has no entry in actualNames, so there is no file to load. tap also runs the
    // step in which a switch would be carried out, which is why loadRep and the details are
    // checked beside the request.
    tap({PixKey::ENTER});
    EXPECT_EQ(requested(), nullptr);
    EXPECT_FALSE(PlayState::loadRep);
    EXPECT_EQ(menu->poggerDetails->text, "Replay Details - \nnone");
}

TEST_F(ReplayMenuTest, AMissingFolderIsMadeAndListedEmpty) {
    // SetUp leaves an empty working folder, so a replay folder found after open was made by the
    // menu.
    ASSERT_FALSE(std::filesystem::exists(dir / "assets/replays"));
    auto menu = open<LoadReplayState>();
    EXPECT_TRUE(std::filesystem::is_directory(dir / "assets/replays"));
    EXPECT_EQ(rows(*menu), (std::vector<std::string>{"No Replays..."}));
    // Nothing of the old backslash-joined name beside it.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find('\\'), std::string::npos);
}

TEST_F(ReplayMenuTest, RowsNameTheSongAndDifficultySortedByFileName) {
    auto rep = make<Replay>("na");
    // The name of this file is not known in advance, so it is taken from the path SaveReplay
    // returns. It keeps the capital of Skiddle, while the details below give the song as skiddle.
    const std::string saved = rep->SaveReplay(Dynamic::record({{"song", "Skiddle"}}), 2);
    writeReplay("replay-tutorial-time1700000000000.velkReplay", record("tutorial", 0, "0.9"));
    writeReplay("replay-zesty-time1600000000000.velkReplay", record("zesty", 1));
    writeReplay("older", record("beast", Dynamic()));
    // What a write killed before its rename leaves: never a row.
    writeReplay("replay-zesty-time1600000000000.velkReplay.4242.0.tmp", "{\"timestamp\": \"20");

    auto menu = open<LoadReplayState>();
    const std::string skiddleFile = std::filesystem::path(saved).filename().string();
    // The order is by name and not by time: tutorial, stamped 1700000000000, stands before zesty,
    // stamped 1600000000000.
    EXPECT_EQ(menu->actualNames,
              (std::vector<std::string>{"older", skiddleFile, "replay-tutorial-time1700000000000.velkReplay",
                                        "replay-zesty-time1600000000000.velkReplay"}));
    // A row is the name cut off before "time", then a space and the difficulty, so tutorial with 0
    // gives "replay-tutorial- EASY". The name older has no such mark and is shown whole, and its
    // null difficulty counts as NORMAL.
    EXPECT_EQ(rows(*menu), (std::vector<std::string>{"older NORMAL", "replay-Skiddle- HARD",
                                                     "replay-tutorial- EASY", "replay-zesty- NORMAL"}));
    // targetY is the distance from the selected row, here 1 - 0, and 0.6 is the alpha of a row
    // that is not selected.
    EXPECT_EQ(menu->grpControls->members[1]->targetY, 1);
    EXPECT_EQ(menu->grpControls->members[1]->alpha, 0.6);

    tap({PixKey::DOWN});
    EXPECT_EQ(menu->poggerDetails->text.rfind("Replay Details - \nDate Created: ", 0), 0u);
    EXPECT_NE(menu->poggerDetails->text.find("\nSong: skiddle\nReplay Version: Latest"), std::string::npos)
        << menu->poggerDetails->text;
    tap({PixKey::DOWN});
    EXPECT_EQ(
        menu->poggerDetails->text,
        "Replay Details - \nDate Created: 2026-12-17 05:00:00\nSong: tutorial\nReplay Version: OUTDATED");
    // From row 2 the first DOWN reaches the last row, 3, and the second wraps to 0; UP then wraps
    // back to 3.
    tap({PixKey::DOWN});
    tap({PixKey::DOWN});
    EXPECT_EQ(menu->curSelected, 0);
    tap({PixKey::UP});
    EXPECT_EQ(menu->curSelected, 3);
    EXPECT_NE(menu->poggerDetails->text.find("Song: zesty\nReplay Version: Latest"), std::string::npos);
}

TEST_F(ReplayMenuTest, UnusableEntriesAreListedAsInvalidAndNeverPlayed) {
    // The leading letters a to j fix the sort order, so rows stand in the order written here. The
    // difficulties 3 and -1 lie just outside the valid 0 to 2.
    writeReplay("a-up-time1.velkReplay", record("../../etc", 1));
    writeReplay("b-slash-time1.velkReplay", record("skiddle/../tutorial", 1));
    writeReplay("c-drive-time1.velkReplay", record("c:skiddle", 1));
    writeReplay("d-diff-time1.velkReplay", record("skiddle", 3));
    writeReplay("e-neg-time1.velkReplay", record("skiddle", -1));
    writeReplay("f-unknown-time1.velkReplay", record("nosuchsong", 1));
    writeReplay("g-upper-time1.velkReplay", record("Skiddle", 1));
    writeReplay("h-broken-time1.velkReplay", "{\"songName\": ");
    writeReplay("i-list-time1.velkReplay", "[1, 2]");
    std::filesystem::create_directories(dir / "assets/replays" / "j-folder");

    auto menu = open<LoadReplayState>();
    ASSERT_EQ(menu->grpControls->length, 10);
    for (int i = 0; i < 10; ++i) {
        const std::string text = menu->grpControls->members[i]->text;
        EXPECT_EQ(text.substr(text.size() - 8), " INVALID") << text;
        tap({PixKey::ENTER});
        EXPECT_EQ(requested(), nullptr) << text;
        EXPECT_FALSE(PlayState::loadRep) << text;
        EXPECT_EQ(PlayState::rep, nullptr) << text;
        // Ten moves over ten rows bring the selection back to 0. changeSelection takes a relative
        // step, so the call after the loop moves by 7 - 0 to the h-broken row.
        tap({PixKey::DOWN});
    }
    // A file that is not a replay says so in the details.
    menu->changeSelection(7 - menu->curSelected);
    EXPECT_EQ(menu->poggerDetails->text, "Replay Details - \nh-broken-time1.velkReplay is not a replay");
}

TEST_F(ReplayMenuTest, ConfirmingAReplaySetsUpThePlayStateToPlayItBack) {
    // The chart name follows from the difficulty: 0 adds "-easy", 2 adds "-hard" and 1 adds
    // nothing. The week is not stored in the replay, so the menu has to find it from the song.
    struct Case {
        const char* song;
        int diff;
        const char* chart;
        int week;
    };
    for (Case c : std::vector<Case>{{"skiddle", 0, "skiddle-easy", 1},
                                    {"beast", 2, "beast-hard", 2},
                                    {"tutorial", 1, "tutorial", 0},
                                    {"reality-check", 1, "reality-check", 0}}) {
        // Emptying the folder leaves one row per case, already selected on opening, so ENTER picks
        // this case's replay.
        std::filesystem::remove_all(dir / "assets/replays");
        writeReplay(std::string("replay-") + c.song + "-time1.velkReplay", record(c.song, c.diff));
        // Set to true so that the check below shows that confirming a replay clears it.
        PlayState::isStoryMode = true;
        open<LoadReplayState>();
        hit({PixKey::ENTER});
        ASSERT_NE(std::dynamic_pointer_cast<PlayState>(requested()), nullptr) << c.song;
        ASSERT_NE(PlayState::rep, nullptr);
        EXPECT_TRUE(PlayState::loadRep);
        EXPECT_EQ(PlayState::rep->replay.get("songName").str(), c.song);
        EXPECT_EQ(PlayState::rep->replay.get("keyPresses").size(), 1u);
        EXPECT_EQ(PlayState::SONG.toJson(), Song::loadFromJson(c.chart, c.song).toJson()) << c.song;
        EXPECT_FALSE(PlayState::isStoryMode);
        EXPECT_EQ(PlayState::storyDifficulty, c.diff);
        EXPECT_EQ(PlayState::storyWeek, c.week) << c.song;
        EXPECT_EQ(Paths::currentLevel, std::optional<std::string>("week" + std::to_string(c.week)));
        // These statics outlive the pass; left set, they could satisfy the next case's checks with
        // old values.
        PlayState::rep = nullptr;
        PlayState::loadRep = false;
        // The request is dropped with the next switch.
        game->_requestedState = game->_state;
    }
}

TEST_F(ReplayMenuTest, BackLeadsToTheOptionsMenu) {
    open<LoadReplayState>();
    hit({PixKey::ESCAPE});
    EXPECT_NE(std::dynamic_pointer_cast<OptionsMenu>(requested()), nullptr);
}
