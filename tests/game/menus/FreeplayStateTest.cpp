// The free-play menu: its rows from the song list and the weeks, the shown
// best score, difficulties, the instrumental preview and starting a song.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "FreeplayState.h"
#include "HealthIcon.h"
#include "LetterText.h"
#include "MainMenuState.h"
#include "MenusTestSupport.h"
#include "PixKey.h"
#include "PixText.h"
#include "SaveTestSupport.h"
#include "Song.h"

using menutest::MenuTest;

// Tests write a song list, open the menu, drive it with keys or update steps and read its fields.
// The rows are built while the menu opens, so songList() has to run before open().
class FreeplayTest : public MenuTest {
protected:
    // The song list read in place of the game's own.
    void songList(const std::string& text, const std::string& name = "songlist.txt") {
        listFile = dir / name;
        // Binary mode keeps the bytes as given: a "\r\n", a lone 0xE9 or a NUL must reach the
        // reader unchanged.
        std::ofstream(listFile, std::ios::binary) << text;
        // The lambda outlives this call and therefore holds the path by value. Ids other than the
        // song list's are answered with an empty path.
        const std::string file = listFile.string();
        windowkit::Assets::setOverlay(
            [file](const std::string& id) { return id == "assets/data/freeplaySonglist.txt" ? file : ""; });
    }
    std::vector<std::string> names(const FreeplayState& menu) {
        std::vector<std::string> out;
        for (const auto& s : menu.songs) out.push_back(s.songName);
        return out;
    }
    std::filesystem::path listFile;
};

// Empty lines and lines of spaces give no row, so four lines make two rows. The 21 week songs
// follow, which puts the first of them at index 2.
TEST_F(FreeplayTest, ListRowsComeFirstAndTheHiddenWeekNeedsItsFlag) {
    songList("Tutorial\n\n  \nBonus Track\n");
    auto menu = open<FreeplayState>();
    ASSERT_EQ(menu->songs.size(), 2u + 21u);
    for (int i = 0; i < 2; ++i) {
        // A row from the list file has only a name, so week 1 and "pal" are filled in for it.
        EXPECT_EQ(menu->songs[i].week, 1);
        EXPECT_EQ(menu->songs[i].songCharacter, "pal");
    }
    EXPECT_EQ(menu->songs[1].songName, "Bonus Track");
    EXPECT_EQ(menu->songs[2].songName, "Skiddle");
    EXPECT_EQ(menu->songs[2].songCharacter, "rival");
    EXPECT_EQ(menu->songs[4].songCharacter, "rival");
    // One character per song when the week gives several.
    EXPECT_EQ(menu->songs[5].songCharacter, "ghoul");
    EXPECT_EQ(menu->songs[7].songCharacter, "beast");
    EXPECT_EQ(menu->songs[7].week, 2);
    EXPECT_EQ(menu->songs.back().songName, "Reality-Check");
    EXPECT_EQ(menu->songs.back().songCharacter, "brontel3");
    EXPECT_EQ(menu->songs.back().week, 7);
    ASSERT_EQ(menu->grpSongs->length, 23);
    ASSERT_EQ(menu->iconArray.size(), 23u);
    // Each icon follows the text with its own index, so iconArray and grpSongs have to be filled
    // in the same order.
    EXPECT_EQ(menu->iconArray[3]->sprTracker, menu->grpSongs->members[3]);
    EXPECT_EQ(menu->grpSongs->members[1]->text, "Bonus Track");

    // The flag is set before the second menu opens because the rows are decided then: 23 rows and
    // 4 hidden ones make 27.
    PixG::save->data.set("secretWeek", true);
    auto secret = open<FreeplayState>();
    ASSERT_EQ(secret->songs.size(), 27u);
    const std::vector<std::string> all = names(*secret);
    // The size asserted above keeps end() - 4 inside the list.
    const std::vector<std::string> last(all.end() - 4, all.end());
    EXPECT_EQ(last, (std::vector<std::string>{"rib-rumble", "darker", "nightmare", "strikes"}));
    EXPECT_EQ(secret->songs.back().songCharacter, "shade");
    EXPECT_EQ(secret->songs.back().week, 8);
}

TEST_F(FreeplayTest, SongListsInAnyEncodingKeepTheirNamesAndTheirScoresReachTheNextRun) {
    // In a list that is not UTF-8, each byte from 0x80 up is taken as Latin-1 and becomes two
    // bytes: 0xE9 turns into C3 A9 and 0x81 into C2 81. The NUL case passes its lengths, 18 and 8,
    // because a plain literal would end at the NUL.
    const struct {
        const char* name;
        std::string list;
        std::vector<std::string> rows;
        bool traced;  // the list is named in a trace as not UTF-8
    } cases[] = {
        {"UTF-8", "Caf\xC3\xA9\nNa\xC3\xAFve Tune\n", {"Caf\xC3\xA9", "Na\xC3\xAFve Tune"}, false},
        {"Latin-1",
         "Caf\xE9\r\nNa\xEFve Tune\r\n\xC0 la carte\r\n",
         {"Caf\xC3\xA9", "Na\xC3\xAFve Tune", "\xC3\x80 la carte"},
         true},
        {"invalid in both",
         "Tutorial\nSong \xFF\xFE\x81\n",
         {"Tutorial", "Song \xC3\xBF\xC3\xBE\xC2\x81"},
         true},
        {"an embedded NUL",
         std::string("Tutorial\nNul\0Song\n", 18),
         {"Tutorial", std::string("Nul\0Song", 8)},
         false},
    };
    int n = 0;
    for (const auto& c : cases) {
        songList(c.list, "songlist" + std::to_string(n) + ".txt");
        // A slot of the case's own, as the game binds it.
        const std::string slot = "freeplay_" + std::to_string(::getpid()) + "_" + std::to_string(n++);
        // The process id and the case number in the slot's name keep parallel runs and earlier
        // cases from sharing their scores.
        ASSERT_TRUE(PixG::save->bind(slot, std::string("savetests")));
        const std::string file = PixG::save->_sharedObject->filePath();
        // The scores are static and outlive a menu, so those of the previous case are removed.
        Highscore::songScores.clear();
        // Capture starts before the menu opens, since the list is read and its encoding traced
        // during opening.
        TraceCapture trace;

        // Every row is selected in turn (each writes its score of 0), and a
        // score is saved for each on hard.
        auto menu = open<FreeplayState>();
        const size_t rows = c.rows.size();
        // The week songs follow the listed ones, so more rows are fine; fewer would break the
        // indexing below.
        ASSERT_GE(menu->songs.size(), rows) << c.name;
        for (size_t i = 0; i < rows; ++i) {
            EXPECT_EQ(menu->songs[i].songName, c.rows[i]) << c.name << " row " << i;
            EXPECT_EQ(menu->grpSongs->members[static_cast<int>(i)]->text, c.rows[i])
                << c.name << " row " << i;
            // Every row gets a score of its own, 100 + i, so a score filed under another row's
            // name would show as a wrong number.
            Highscore::saveScore(menu->songs[i].songName, 100 + static_cast<int>(i), 2);
            tap({PixKey::DOWN});
        }
        EXPECT_FALSE(trace.any("could not be written")) << c.name;
        EXPECT_EQ(trace.any("is not UTF-8"), c.traced) << c.name;
        EXPECT_EQ(trace.any(listFile.string()), c.traced) << c.name;
        auto again = open<FreeplayState>();
        // The count covers both openings: the same list is read twice but reported once.
        EXPECT_EQ(
            std::count_if(trace.messages.begin(), trace.messages.end(),
                          [](const std::string& l) { return l.find("is not UTF-8") != std::string::npos; }),
            c.traced ? 1 : 0)
            << c.name;

        // A new run reads the slot's file and the list again.
        displaykit::SharedObject::resetRegistry();
        // With the registry and this map emptied, the scores found below can come only from the
        // slot's file.
        Highscore::songScores.clear();
        ASSERT_TRUE(PixG::save->bind(slot, std::string("savetests")));
        EXPECT_FALSE(std::filesystem::exists(file + ".damaged")) << c.name;
        // Loading follows the bind because the scores are taken from the bound slot.
        Highscore::load();
        auto next = open<FreeplayState>();
        tap({PixKey::RIGHT});  // hard
        for (size_t i = 0; i < rows; ++i) {
            EXPECT_EQ(next->songs[i].songName, c.rows[i]) << c.name << " row " << i;
            // The first row is selected on opening, so the check comes before the key press that
            // moves on.
            EXPECT_EQ(next->intendedScore, 100 + static_cast<int>(i)) << c.name << " row " << i;
            tap({PixKey::DOWN});
        }
    }
}

TEST_F(FreeplayTest, ABlankSongListGivesNoRow) {
    songList("\n \n");
    auto menu = open<FreeplayState>();
    ASSERT_EQ(menu->songs.size(), 21u);
    // With no listed row in front, the first week song moves up to index 0.
    EXPECT_EQ(menu->songs[0].songName, "Skiddle");
}

TEST_F(FreeplayTest, TheShownScoreClosesFortyPercentOfTheGapEachStep) {
    songList("Tutorial\n");
    Highscore::setScore("Tutorial", 1000);
    auto menu = open<FreeplayState>();
    std::vector<int> up{menu->lerpScore};
    for (int i = 0; i < 10; ++i) {
        step();
        up.push_back(menu->lerpScore);
    }
    // Opening has already taken one step, hence the 400. Each step adds 40 % of the gap and drops
    // the fraction: 400 + 0.4 * 600 = 640, and later 870.4 becomes 870. A gap of 11 at 989 is left
    // open, but the next step would leave 7, so the score jumps to 1000.
    EXPECT_EQ(up, (std::vector<int>{400, 640, 784, 870, 922, 953, 971, 982, 989, 1000, 1000}));
    EXPECT_EQ(menu->scoreText->text, "PERSONAL BEST:1000");

    // The next row has no saved score, so the target drops to 0 while the shown score starts from
    // 1000.
    menu->changeSelection(1);
    std::vector<int> down;
    for (int i = 0; i < 10; ++i) {
        step();
        down.push_back(menu->lerpScore);
    }
    // On the way down 16 would become 9.6, close enough to the target to end at 0.
    EXPECT_EQ(down, (std::vector<int>{600, 360, 216, 129, 77, 46, 27, 16, 0, 0}));
    EXPECT_EQ(menu->scoreText->text, "PERSONAL BEST:0");
}

TEST_F(FreeplayTest, OpeningPlaysTheScrollSoundOnceAndTheFirstPreviewSilently) {
    songList("Tutorial\n");
    auto menu = open<FreeplayState>();
    EXPECT_EQ(playing("scrollMenu"), 1);
    EXPECT_EQ(menu->scoreText->text, "PERSONAL BEST:0");
    EXPECT_EQ(menu->diffText->text, "NORMAL");
    auto music = PixG::sound->music;
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->get_playing());
    EXPECT_EQ(music->_sound, displaykit::Assets::getSound(Paths::inst("Tutorial")));
    // Started at 0, one step of the fade-in since.
    EXPECT_NEAR(music->get_volume(), 0.5 / 120, 1e-9);
    // At 0.5 / 120 a step the volume needs 168 steps to reach 0.7, so 200 are enough. Without a
    // stop it would be at 0.83; a last step can overshoot by about 0.004 at most.
    step(200);
    EXPECT_GE(music->get_volume(), 0.7);
    EXPECT_LT(music->get_volume(), 0.71);
}

TEST_F(FreeplayTest, SelectionAndDifficultyWrap) {
    songList("Tutorial\n");
    auto menu = open<FreeplayState>();
    tap({PixKey::UP});
    // One listed row and 21 week songs give the indices 0 to 21, so going up from 0 lands on 21.
    EXPECT_EQ(menu->curSelected, 21);
    EXPECT_EQ(PixG::sound->music->_sound, displaykit::Assets::getSound(Paths::inst("Reality-Check")));
    for (int i = 0; i < 22; ++i) EXPECT_EQ(menu->iconArray[i]->alpha, i == 21 ? 1 : 0.6) << i;
    for (int i = 0; i < 22; ++i) EXPECT_EQ(menu->grpSongs->members[i]->alpha, i == 21 ? 1 : 0.6) << i;
    // targetY is the row's distance from the selection, here 0 - 21, which leaves the selected row
    // at 0.
    EXPECT_EQ(menu->grpSongs->members[0]->targetY, -21);
    tap({PixKey::DOWN});
    EXPECT_EQ(menu->curSelected, 0);
    // One sound came from opening and one from each of the two moves. The count is still 3 at the
    // end, as changing the difficulty plays no scroll sound.
    EXPECT_EQ(playing("scrollMenu"), 3);

    tap({PixKey::LEFT});
    EXPECT_EQ(menu->diffText->text, "EASY");
    // The menu opens on difficulty 1; left gives 0, and left again wraps to 2, from where right
    // wraps back to 0.
    tap({PixKey::LEFT});
    EXPECT_EQ(menu->diffText->text, "HARD");
    EXPECT_EQ(menu->curDifficulty, 2);
    tap({PixKey::RIGHT});
    EXPECT_EQ(menu->diffText->text, "EASY");
    EXPECT_EQ(playing("scrollMenu"), 3);
}

TEST_F(FreeplayTest, ConfirmingStartsTheSongOnItsOwn) {
    songList("Tutorial\n");
    // A marker value: starting a single song must leave the campaign score as it was.
    PlayState::campaignScore = 77;
    auto menu = open<FreeplayState>();
    // Down selects Skiddle, a song of week 1, and right goes from normal to hard.
    tap({PixKey::DOWN});
    tap({PixKey::RIGHT});
    hit({PixKey::ENTER});
    // The chart is looked up by the song's lower-case name with "-hard" added, in the folder of
    // the plain name. Comparing the JSON covers the whole chart.
    EXPECT_EQ(PlayState::SONG.toJson(), Song::loadFromJson("skiddle-hard", "skiddle").toJson());
    EXPECT_FALSE(PlayState::isStoryMode);
    EXPECT_EQ(PlayState::storyDifficulty, 2);
    EXPECT_EQ(PlayState::storyWeek, 1);
    EXPECT_EQ(PlayState::campaignScore, 77);
    EXPECT_NE(std::dynamic_pointer_cast<PlayState>(requested()), nullptr);
    // The level follows from the row's week number, 1.
    EXPECT_EQ(Paths::currentLevel, std::optional<std::string>("week1"));
    // The preview keeps playing into the song.
    EXPECT_TRUE(PixG::sound->music->get_playing());
}

TEST_F(FreeplayTest, ARowWithoutAChartStaysInTheMenuAndBackLeaves) {
    songList("No Such Song\n");
    auto menu = open<FreeplayState>();
    tap({PixKey::ENTER});
    // Without a chart no state is requested, and the menu goes on answering keys, as the escape
    // below shows.
    EXPECT_EQ(requested(), nullptr);
    hit({PixKey::ESCAPE});
    EXPECT_NE(std::dynamic_pointer_cast<MainMenuState>(requested()), nullptr);
}
