// The end of a song: the replay file and the score, the way back to free play,
// and the story week's progression from song to song and at its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "CodeState.h"
#include "FreeplayState.h"
#include "PixCamera.h"
#include "PixGraphic.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixSound.h"
#include "PixSoundTray.h"
#include "PixSprite.h"
#include "PlayEndTestSupport.h"
#include "Replay.h"
#include "TransitionData.h"
#include "displaykit/bitmap/BitmapData.h"

using namespace playend;
using playtest::chart;

namespace fs = std::filesystem;

namespace {

// Ends songs, mostly by calling endSong directly and once by letting the clock run out, and
// follows the result to where it goes: the replay folder, the score table, the save slot's file
// and the requested state. playSong sets the statics and builds the play state; scores and chart
// flags are then changed by hand before the song is ended. endSong only requests the next state,
// so the finished one can still be examined. Tests that loop over cases drop that request or
// switch to a blank state, because the statics and the game live on from case to case.
class SongEndTest : public PlayEndTest {
protected:
    std::shared_ptr<PlayState> state;

    // The playlist names the current song first, as endSong takes that entry off and goes on with
    // the one behind it. campaignScore is not reset here, so a test that counts on it sets it
    // itself.
    std::shared_ptr<PlayState> playSong(const std::string& song, bool story, int week, int difficulty,
                                        std::vector<std::string> playlist = {}) {
        PlayState::storyDifficulty = difficulty;
        PlayState::storyPlaylist = std::move(playlist);
        state = play(chart(song, 120, {{true, {{4000, 1}}}, {false, {{6000, 2}}}}), story, week);
        return state;
    }
    // The folder may not exist when no replay was written, and iterating over a missing folder
    // would throw, so that case gives an empty list.
    static std::vector<fs::path> replayFiles() {
        std::vector<fs::path> files;
        if (!fs::exists(Replay::folder)) return files;
        for (const auto& f : fs::directory_iterator(Replay::folder)) files.push_back(f.path());
        return files;
    }
    static std::string chartName() {
        return PixDynamicConvert<std::string>::from(PlayState::SONG.get("song"));
    }
};

TEST_F(SongEndTest, FreePlayWritesTheReplayStoresTheScoreAndReturnsToFreePlay) {
    playSong("Fixture", false, 1, 1);
    state->songScore = 1234;
    // The first list holds the keys pressed, the second the keys released, and the last value is
    // the time. These two calls become one press of left at 100 and one release of left at 180.5
    // in the file.
    PlayState::rep->recordKeys({true, false, false, false}, {false, false, false, false}, 100);
    PlayState::rep->recordKeys({false, false, false, false}, {true, false, false, false}, 180.5);
    // A value that must survive: free play leaves the campaign score at 7 instead of adding the
    // 1234.
    PlayState::campaignScore = 7;

    state->endSong();

    const auto files = replayFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(
        std::regex_match(files[0].filename().string(), std::regex(R"(replay-Fixture-time\d+\.velkReplay)")))
        << files[0];
    const Dynamic json = Dynamic::parseJson(readText(files[0]));
    // The options the run was judged with follow.
    EXPECT_EQ(json.keys(),
              (std::vector<std::string>{"timestamp", "keyPresses", "keyReleases", "replayGameVer", "songDiff",
                                        "songName", "offset", "downscroll"}));
    EXPECT_EQ(json.get("replayGameVer").str(), "1.0");
    EXPECT_EQ(json.get("songDiff").asInt(), 1);
    // The song's name is stored in lower case, while the file name above keeps the chart's
    // spelling.
    EXPECT_EQ(json.get("songName").str(), "fixture");
    EXPECT_EQ(json.get("keyPresses").toJson(), R"([{"key":"left","time":100}])");
    EXPECT_EQ(json.get("keyReleases").toJson(), R"([{"key":"left","time":180.5}])");

    EXPECT_EQ(Highscore::songScores[Highscore::formatSong("Fixture", 1)], 1234);
    EXPECT_FALSE(state->canPause);
    EXPECT_EQ(state->vocals->get_volume(), 0);
    EXPECT_EQ(PlayState::campaignScore, 7);
    EXPECT_TRUE(requestedIs<FreeplayState>());
}

// No song of that name has an instrumental: the clock is the song's own, and
// the end of the chart's three sections (3 x 16 steps of 125 ms) ends it.
TEST_F(SongEndTest, ASongWithoutItsInstrumentalPlaysToItsEndOnItsOwnClock) {
    TraceCapture traces;
    // The last section holds no notes, so the end at 6000 ms cannot be taken from the last note,
    // which is at 1500.
    state = play(chart("Fixture", 120, {{true, {{1000, 1}}}, {false, {{1500, 2}}}, {true, {}}}, "hero", "pal",
                       false));
    ASSERT_TRUE(until([&] { return requested() != nullptr; }, 1000, 10)) << Conductor::songPosition;
    EXPECT_TRUE(requestedIs<FreeplayState>());
    EXPECT_GE(Conductor::songPosition, 6000);
    // The song ends on the first frame at or past 6000 ms, so the clock may overshoot by less than
    // one 10 ms frame.
    EXPECT_LT(Conductor::songPosition, 6000 + 10);
    // The 48 steps count from 0, which makes 47 the last one; it begins at 5875 ms.
    EXPECT_GE(state->curStep, 47);
    int named = 0;
    for (const auto& l : traces.messages) named += l.find("songs:assets/songs/fixture/Inst.ogg") != std::string::npos;
    // The absent file is named once for the whole song, not again on each of the hundreds of
    // frames.
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(traces.any("WENT BACK TO FREEPLAY??"));
}

TEST_F(SongEndTest, WatchingAReplayWritesNoFileButStoresTheScore) {
    // Both statics are set ahead of playSong, so the play state is already built as one that
    // watches a replay.
    PlayState::loadRep = true;
    PlayState::rep = make<Replay>("replay-x.velkReplay");
    playSong("Fixture", false, 1, 2);
    state->songScore = 50;
    state->endSong();
    EXPECT_TRUE(replayFiles().empty());
    EXPECT_EQ(Highscore::songScores[Highscore::formatSong("Fixture", 2)], 50);
    EXPECT_TRUE(requestedIs<FreeplayState>());
}

TEST_F(SongEndTest, AChartNotMarkedValidStoresNoScores) {
    StoryMenuState::weekUnlocked.assign(9, false);
    playSong("Dudivadaz", true, 1, 1, {"Dudivadaz"});
    // Changed on the loaded chart, after playSong has put it in place and before endSong reads the
    // flag.
    PlayState::SONG.set("validScore", false);
    state->songScore = 300;
    state->endSong();
    // count asks whether there is an entry at all, so even a stored score of zero would fail here.
    EXPECT_EQ(Highscore::songScores.count("Dudivadaz"), 0u);
    EXPECT_EQ(Highscore::songScores.count("week1"), 0u);
    // The replay and the week unlock still happen.
    EXPECT_EQ(replayFiles().size(), 1u);
    EXPECT_TRUE(StoryMenuState::weekUnlocked[2]);
    EXPECT_EQ(stored().get("weekUnlocked").at(2).asBool(), true);
}

TEST_F(SongEndTest, TheNextStorySongLoadsItsChartOnTheSameDifficulty) {
    struct Case {
        int difficulty;
        const char* chart;
    };
    // Difficulty 0 adds "-easy" to the chart's name, 1 adds nothing and 2 adds "-hard".
    for (const Case& c : {Case{0, "zesty-easy"}, Case{1, "zesty"}, Case{2, "zesty-hard"}}) {
        SCOPED_TRACE(c.chart);
        // endSong adds to this static and raises both skip flags, so each pass has to put them
        // back: 1000 + 250 gives 1250 every time.
        PlayState::campaignScore = 1000;
        PixTransitionableState::skipNextTransIn = PixTransitionableState::skipNextTransOut = false;
        playSong("Skiddle", true, 1, c.difficulty, {"Skiddle", "Zesty", "Dudivadaz"});
        state->songScore = 250;
        state->endSong();

        EXPECT_EQ(PlayState::campaignScore, 1250);
        EXPECT_EQ(PlayState::storyPlaylist, (std::vector<std::string>{"Zesty", "Dudivadaz"}));
        EXPECT_EQ(PlayState::SONG.toJson(), Song::loadFromJson(c.chart, std::string("Zesty")).toJson());
        EXPECT_EQ(PlayState::storyDifficulty, c.difficulty);
        EXPECT_EQ(PlayState::prevCamFollow, state->camFollow);
        EXPECT_TRUE(PixTransitionableState::skipNextTransIn);
        EXPECT_TRUE(PixTransitionableState::skipNextTransOut);
        EXPECT_EQ(*Paths::currentLevel, "week1");
        EXPECT_TRUE(requestedIs<PlayState>());
        EXPECT_EQ(replayFiles().size(), 1u);
        // Clears the folder so that the next pass again finds exactly one file.
        for (const auto& f : replayFiles()) fs::remove(f);
        // Replaces the requested play state before it is entered; the frame then takes the
        // finished song off the screen.
        PixG::switchState(make<BlankState>());
        frame();
    }
}

TEST_F(SongEndTest, TheNextSongStartsWhereTheCameraWas) {
    playSong("Skiddle", true, 1, 1, {"Skiddle", "Zesty"});
    state->camFollow->setPosition(123, 456);
    // The follow object is held here because the switch replaces the state that owns it. The next
    // song must take over this very object, not a copy at the same place.
    const auto follow = state->camFollow;
    state->endSong();
    frame();
    auto next = std::dynamic_pointer_cast<PlayState>(PixG::get_state());
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, state);
    EXPECT_EQ(next->curSong, "Zesty");
    EXPECT_EQ(next->camFollow, follow);
    EXPECT_EQ(next->camFollow->x, 123);
}

TEST_F(SongEndTest, TheWeeksEndUnlocksTheNextWeekAndStoresTheWeekScore) {
    // The index unlocked is the week plus one, held to the last index of the list: week 1 of 9
    // opens 2, week 8 of 9 would open 9 and stays at 8, and week 3 of 4 stays at 3.
    struct Case {
        int week;
        size_t weeks;
        int unlocked;
    };
    // The last week unlocks itself.
    for (const Case& c : {Case{1, 9, 2}, Case{8, 9, 8}, Case{3, 4, 3}}) {
        SCOPED_TRACE(c.week);
        // Without a new slot the unlock stored by the case before would show up among this one's.
        freshSlot();
        StoryMenuState::weekUnlocked.assign(c.weeks, false);
        PlayState::campaignScore = 500;
        // New objects for each case, so the pointer comparison below proves that the state holds
        // these defaults and not transitions of its own.
        auto in = PixTransitionableState::defaultTransIn = make<TransitionData>();
        auto out = PixTransitionableState::defaultTransOut = make<TransitionData>();
        playSong("Dudivadaz", true, c.week, 2, {"Dudivadaz"});
        state->songScore = 100;
        state->endSong();

        EXPECT_TRUE(PlayState::storyPlaylist.empty());
        EXPECT_EQ(PlayState::campaignScore, 600);
        for (int i = 0; i < static_cast<int>(c.weeks); i++)
            EXPECT_EQ(StoryMenuState::weekUnlocked[i], i == c.unlocked) << i;
        // The week's score is the campaign total, 500 + 100, not the 100 of its last song.
        EXPECT_EQ(Highscore::getWeekScore(c.week, 2), 600);
        EXPECT_TRUE(musicPlays(Paths::getPath("music/menuTheme.ogg", "MUSIC")));
        EXPECT_TRUE(PixG::sound->music->looped);
        EXPECT_EQ(state->transIn, in);
        EXPECT_EQ(state->transOut, out);
        // Flushed: the store holds the unlocks.
        const Dynamic weeks = stored().get("weekUnlocked");
        ASSERT_EQ(weeks.size(), c.weeks);
        for (size_t i = 0; i < c.weeks; i++)
            EXPECT_EQ(weeks.at(i).asBool(), static_cast<int>(i) == c.unlocked);

        // These statics outlive the test, so they are emptied again.
        PixTransitionableState::defaultTransIn = nullptr;
        PixTransitionableState::defaultTransOut = nullptr;
        game->_requestedState = game->_state;
    }
}

TEST_F(SongEndTest, StrikesOpensTheSecretWeekAndRealityCheckTheCodeScreen) {
    // secretBefore is the flag in the save before the song ends, secretAfter the one stored
    // afterwards. Reality-Check leads to the code screen on difficulty 2 while the secret week is
    // still closed; with the week open, or on difficulty 1, it goes to the story menu like the
    // other songs.
    struct Case {
        const char* song;
        int difficulty;
        bool secretBefore;
        bool codeScreen;
        bool secretAfter;
    };
    for (const Case& c :
         {Case{"Strikes", 0, false, false, true}, Case{"Reality-Check", 2, false, true, false},
          Case{"Reality-Check", 2, true, false, true}, Case{"Reality-Check", 1, false, false, false},
          Case{"Dudivadaz", 2, false, false, false}}) {
        SCOPED_TRACE(std::string(c.song) + " " + std::to_string(c.difficulty));
        StoryMenuState::weekUnlocked.assign(9, false);
        PlayState::campaignScore = 0;
        playSong(c.song, true, 7, c.difficulty, {c.song});
        state->songScore = 42;
        // Bound after the play state is built and right before the end, so the slot holds only
        // what the next line and endSong put there.
        freshSlot();
        // Otherwise the key is left out altogether, not stored as false.
        if (c.secretBefore) PixG::save->data.set("secretWeek", true);
        state->endSong();
        EXPECT_EQ(requestedIs<CodeState>(), c.codeScreen);
        EXPECT_EQ(requestedIs<StoryMenuState>(), !c.codeScreen);
        EXPECT_EQ(stored().get("secretWeek").asBool(), c.secretAfter);
        // The week's end happens in full either way.
        EXPECT_TRUE(stored().get("weekUnlocked").at(8).asBool());
        EXPECT_EQ(Highscore::getWeekScore(7, c.difficulty), 42);
        game->_requestedState = game->_state;
    }
}

// Another copy of the game stores unlocks and sound settings while this one
// runs on what it had when it started: what this copy writes from its own
// memory undoes none of the other's. A save file the player made read-only is
// named once and left as it is, and this copy keeps its changes in memory.
TEST_F(SongEndTest, AStaleCopyUndoesNoUnlockOrSoundSettingOfAnotherAndAReadOnlySaveIsKept) {
    // Returns an action to be run later, when the case's files are ready; week is captured by
    // value because the call that made the action is over by then.
    auto finishWeek = [this](int week) {
        return [this, week] {
            playSong("Dudivadaz", true, week, 1, {"Dudivadaz"});
            state->endSong();
            game->_requestedState = game->_state;
        };
    };
    auto mute = [] { PixG::sound->toggleMuted(); };
    auto quieter = [] { PixG::sound->changeVolume(-0.1); };
    // Only what this copy changes may reach the file. In the first case it opens index 1 of its
    // own list, and the stored list keeps all three; writing its own would have closed the third
    // again. In the second its list has nothing new, so the other's stays as it is. Muting leaves
    // the stored 0.3 alone although this copy plays at 1, and turning down to 0.9 leaves the
    // other's mute on.
    const struct {
        const char* what;
        std::vector<bool> weeks;  // this copy's list, as it started
        const char* other;        // what the other copy stored since
        std::function<void()> act;
        bool readOnly;
        const char* stored;  // the keys the file then holds
        const char* kept;    // the keys this copy then holds in memory
    } cases[] = {
        {"this copy unlocks a week", {true, false, false}, R"({"weekUnlocked":[true,true,true]})",
         finishWeek(0), false, R"({"weekUnlocked":[true,true,true]})",
         R"({"weekUnlocked":[true,true,true]})"},
        {"this copy's list is unchanged", {true, true, true}, R"({"weekUnlocked":[true,false,false]})",
         finishWeek(0), false, R"({"weekUnlocked":[true,false,false]})",
         R"({"weekUnlocked":[true,false,false]})"},
        {"this copy mutes", {true}, R"({"volume":0.3,"mute":false})", mute, false,
         R"({"volume":0.3,"mute":true})", R"({"volume":0.3,"mute":true})"},
        {"this copy turns the volume down", {true}, R"({"volume":1,"mute":true})", quieter, false,
         R"({"volume":0.9,"mute":true})", R"({"volume":0.9,"mute":true})"},
        {"a read-only save", {true, false, false}, R"({"weekUnlocked":[true,false,false],"volume":0.5})",
         [&] {
             // Two actions that both have something to save, so the check for a single notice
             // means something.
             finishWeek(0)();
             mute();
         },
         true, R"({"weekUnlocked":[true,false,false],"volume":0.5})",
         R"({"weekUnlocked":[true,true,false],"mute":true})"},
    };
    const std::string notice = " is read-only; the game's changes are kept in memory and not saved";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshSlot();
        const std::string file = PixG::save->_sharedObject->filePath();
        StoryMenuState::weekUnlocked = c.weeks;
        PixG::sound->volume = 1;
        PixG::sound->muted = false;
        // The tray's remembered values are set equal to the sound's, so that the case's own action
        // is the only difference between them.
        game->soundTray->_savedVolume = 1;
        game->soundTray->_savedMute = false;
        // This copy writes the file once, then the other copy stores its own.
        PixG::save->data.set("offset", 0);
        // The file must exist before the other copy's text replaces it. From then on this copy's
        // memory lags behind the file, since the text is written past the save object.
        ASSERT_TRUE(PixG::save->flush());
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file before the action runs.
        std::ofstream(file) << c.other;
        if (c.readOnly) fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);

        ::testing::internal::CaptureStderr();
        c.act();
        const std::string told = ::testing::internal::GetCapturedStderr();
        // Given back before the checks, so that the file does not stay read-only when one of them
        // fails.
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);

        if (c.readOnly) {
            EXPECT_EQ(readText(file), c.other);
            size_t times = 0;
            // Counts the hits by searching on from one character past the last one.
            for (size_t at = told.find(file + notice); at != std::string::npos;
                 at = told.find(file + notice, at + 1))
                times++;
            EXPECT_EQ(times, 1u) << told;
        } else {
            EXPECT_EQ(told.find(notice), std::string::npos) << told;
        }
        const Dynamic stored = this->stored(), kept = PixG::save->data;
        const Dynamic wantStored = Dynamic::parseJson(c.stored), wantKept = Dynamic::parseJson(c.kept);
        // Only the keys named in the case are compared, so others, such as the offset written
        // above, may be present.
        for (const std::string& key : wantStored.keys())
            EXPECT_EQ(stored.get(key).toJson(), wantStored.get(key).toJson()) << key;
        for (const std::string& key : wantKept.keys())
            EXPECT_EQ(kept.get(key).toJson(), wantKept.get(key).toJson()) << "in memory: " << key;
    }
}

TEST_F(SongEndTest, LeavingMulledCoversTheView) {
    playSong("Mulled", true, 5, 1, {"Mulled", "Frost-Fearland"});
    // Zoom and member count are read before the song ends, since endSong adds the cover to the
    // members.
    const double zoom = PixG::camera->zoom;
    const size_t before = state->members.size();
    state->endSong();
    ASSERT_EQ(state->members.size(), before + 1);
    auto cover = std::dynamic_pointer_cast<PixSprite>(state->members.back());
    ASSERT_NE(cover, nullptr);
    // The cover starts one screen to the left and above, scaled by the zoom, and is three screens
    // wide and high: at zoom 1 it reaches from -1280 to 2560. Its scroll factor of 0 keeps it in
    // place wherever the camera has moved.
    EXPECT_DOUBLE_EQ(cover->x, -1280 * zoom);
    EXPECT_DOUBLE_EQ(cover->y, -720 * zoom);
    EXPECT_EQ(cover->get_width(), 3 * 1280);
    EXPECT_EQ(cover->get_height(), 3 * 720);
    EXPECT_EQ(cover->scrollFactor->x, 0);
    EXPECT_EQ(cover->scrollFactor->y, 0);
    EXPECT_EQ(cover->graphic->bitmap->getPixel32(5, 5), 0xFF000000u);
    // The HUD has a camera of its own, so it is switched off as well as covering the play view.
    EXPECT_FALSE(state->camHUD->visible);
    EXPECT_EQ(playingCount(Paths::sound("Lights_Shut_off")), 1);
    EXPECT_EQ(chartName(), "Frost-Fearland");
}

TEST_F(SongEndTest, AnUnreadableNextChartReturnsToTheStoryMenu) {
    playSong("Skiddle", true, 1, 2, {"Skiddle", "No-Such-Song"});
    // Starts after playSong, so the messages come from the end of the song and not from building
    // it.
    TraceCapture traces;
    state->endSong();
    EXPECT_TRUE(traces.any("no-such-song-hard"));
    EXPECT_TRUE(requestedIs<StoryMenuState>());
    // Nothing prepared for a following song may remain: no camera target is handed on, and the
    // story menu gets its normal transitions.
    EXPECT_EQ(PlayState::prevCamFollow, nullptr);
    EXPECT_FALSE(PixTransitionableState::skipNextTransIn);
    EXPECT_FALSE(PixTransitionableState::skipNextTransOut);
    // Carries out the switch and runs a few frames, so the story menu is shown to open and stay,
    // not just to be requested.
    frames(3);
    EXPECT_NE(std::dynamic_pointer_cast<StoryMenuState>(PixG::get_state()), nullptr);
}

}  // namespace
