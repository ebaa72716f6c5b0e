// The menus as the window shows them, over the generated art: every picture
// and line of text stands inside the 1280 x 720 frame, and the sprites the
// menus set side by side do not run into each other.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ScreenTestSupport.h"
#include "FreeplayState.h"
#include "HealthIcon.h"
#include "LetterText.h"
#include "LoadReplayState.h"
#include "MainMenuState.h"
#include "MenuCharacter.h"
#include "MenuItem.h"
#include "MenusTestSupport.h"
#include "OptionsMenu.h"
#include "Paths.h"
#include "PixAtlasFrames.h"
#include "PixGraphic.h"
#include "PixAnimationController.h"
#include "PixKey.h"
#include "PixSprite.h"
#include "PixText.h"
#include "TitleState.h"

using screentest::Box;
using screentest::Screen;
using screentest::gameOnScreen;

namespace {

constexpr int W = Screen::W, H = Screen::H;

class MenuScreenTest : public menutest::MenuTest {
protected:
    std::unique_ptr<Screen> screen;

    void SetUp() override {
        MenuTest::SetUp();
        if (IsSkipped()) return;
        screen = gameOnScreen(game);
        VelkEngineData::initSave();
        TitleState::initStatics();
    }
    void TearDown() override {
        MenuTest::TearDown();
        TitleState::initStatics();
        screen.reset();
    }

    // A text field's own box lies inside the frame, and its letters inside that box.
    void expectTextInside(const displaykit::BitmapData& frame, const std::shared_ptr<PixText>& text) {
        SCOPED_TRACE(text->text);
        EXPECT_GE(text->x, 0);
        EXPECT_GE(text->y, 0);
        EXPECT_LE(text->x + text->get_width(), W);
        EXPECT_LE(text->y + text->get_height(), H);
        const Box ink = screen->footprint(frame, text);
        EXPECT_TRUE(ink.clearOf(W, H)) << ink;
        EXPECT_GE(ink.y0, text->y) << ink;
        EXPECT_LE(ink.y1, text->y + text->get_height()) << ink;
    }
};

TEST_F(MenuScreenTest, StoryMenuSelectorTitlesAndFiguresFitEveryWeekAndDifficulty) {
    auto menu = open<StoryMenuState>();
    const int bandTop = 56, bandBottom = 456;
    for (int week = 0; week < 8; ++week) {
        menu->changeWeek(week - menu->curWeek);
        for (int difficulty = 0; difficulty < 3; ++difficulty) {
            menu->changeDifficulty(difficulty - menu->curDifficulty);
            // The titles glide to their rows and the word drops in.
            step(60);
            SCOPED_TRACE("week " + std::to_string(week) + ", difficulty " + std::to_string(difficulty));
            auto frame = screen->render();
            const Box left = screen->footprint(*frame, menu->leftArrow);
            const Box word = screen->footprint(*frame, menu->sprDifficulty);
            const Box right = screen->footprint(*frame, menu->rightArrow);
            EXPECT_TRUE(left.clearOf(W, H)) << left;
            EXPECT_TRUE(word.clearOf(W, H)) << word;
            EXPECT_TRUE(right.clearOf(W, H)) << right;
            // The word stands between the arrows.
            EXPECT_LT(left.x1, word.x0) << left << " " << word;
            EXPECT_LT(word.x1, right.x0) << word << " " << right;
            if (difficulty != 1) continue;

            // The week's title left of the selector; the one above it stays under the band.
            const Box title = screen->footprint(*frame, menu->grpWeekText->members[week]);
            EXPECT_TRUE(title.clearOf(W, H)) << title;
            EXPECT_LT(title.x1, left.x0) << title << " " << left;
            if (week > 0) EXPECT_TRUE(screen->footprint(*frame, menu->grpWeekText->members[week - 1]).empty());
            // The three figures stand on the band.
            for (int slot = 0; slot < 3; ++slot) {
                const Box figure = screen->footprint(*frame, menu->grpWeekCharacters->members[slot]);
                EXPECT_FALSE(figure.empty()) << "slot " << slot;
                EXPECT_GE(figure.y0, bandTop) << "slot " << slot << " " << figure;
                EXPECT_LE(figure.y1, bandBottom) << "slot " << slot << " " << figure;
                EXPECT_TRUE(figure.clearOf(W, H)) << "slot " << slot << " " << figure;
            }
        }
    }
}

TEST_F(MenuScreenTest, TitleBannerLogoAndPartnerStandInsideTheScreen) {
    auto title = open<TitleState>();
    step(130);            // the intro starts a second in
    tap({PixKey::ENTER});  // and is skipped
    step(600);            // past the white flash
    ASSERT_TRUE(title->titleText);
    // The logo's largest frame is the first of its bump.
    title->logoBl->animation->play("bump", true);
    auto frame = screen->render();
    for (const auto& sprite : {title->titleText, title->logoBl, title->palDance}) {
        const Box ink = screen->footprint(*frame, sprite);
        EXPECT_TRUE(ink.clearOf(W, H)) << ink;
    }
    // The banner stands below the logo.
    EXPECT_LE(screen->footprint(*frame, title->logoBl).y1, screen->footprint(*frame, title->titleText).y0);
}

// While the title waits for its timer, the intro's pictures go to the GPU one
// a frame as they are decoded, so the frame that first shows them sends none.
TEST_F(MenuScreenTest, TheTitlesPicturesReachTheGpuBeforeItsIntroShowsThem) {
    auto title = open<TitleState>();
    std::vector<std::shared_ptr<displaykit::BitmapData>> pictures;
    for (const char* key : {"palDanceTitle", "logoBumpin", "titleEnter"}) {
        auto frames = Paths::getSparrowAtlas(key);
        ASSERT_TRUE(frames && frames->get_parent()) << key;
        pictures.push_back(frames->get_parent()->bitmap);
        while (pictures.back()->decoding()) std::this_thread::yield();
    }
    step(3);
    ASSERT_FALSE(title->introStarted);
    for (const auto& picture : pictures) {
        EXPECT_TRUE(picture->textureSlot());
        EXPECT_FALSE(picture->hasCpuPixels());
    }
}

TEST_F(MenuScreenTest, MainMenuItemsAndTheVersionLineStandInsideTheScreen) {
    auto menu = open<MainMenuState>();
    step(240);
    auto frame = screen->render();
    std::shared_ptr<PixText> version;
    for (const auto& m : menu->members)
        if (auto text = std::dynamic_pointer_cast<PixText>(m); text && text->text.find("Velk Engine") != std::string::npos)
            version = text;
    ASSERT_TRUE(version);
    expectTextInside(*frame, version);
    ASSERT_EQ(menu->menuItems->length, 4);
    for (const auto& item : menu->menuItems->members) {
        const Box ink = screen->footprint(*frame, item);
        EXPECT_TRUE(ink.clearOf(W, H)) << item->ID << " " << ink;
    }
}

TEST_F(MenuScreenTest, OptionsRowsFitAndStandClearOfTheOffsetLine) {
    // Every switch off: "Song Position off", the longest row.
    for (const char* key : {"dfjk", "downscroll", "accuracyDisplay", "songPosition", "etternaMode"})
        PixG::save->data.set(key, false);
    auto menu = open<OptionsMenu>();
    for (int selected = 0; selected < 6; ++selected) {
        menu->changeSelection(selected - menu->curSelected);
        step(120);
        SCOPED_TRACE("row " + std::to_string(selected) + " selected");
        auto frame = screen->render();
        expectTextInside(*frame, menu->versionShit);
        const Box line = screen->footprint(*frame, menu->versionShit);
        // The rows two above to two below the selected one are on the screen.
        for (int i = std::max(0, selected - 2); i <= std::min(5, selected + 2); ++i) {
            const Box row = screen->footprint(*frame, menu->grpControls->members[i]);
            EXPECT_TRUE(row.clearOf(W, H)) << menu->grpControls->members[i]->text << " " << row;
            EXPECT_FALSE(row.overlaps(line)) << menu->grpControls->members[i]->text << " " << row << " " << line;
        }
    }
}

TEST_F(MenuScreenTest, ReplayRowsOfTheLongestSongsFitAndBothNoticesShow) {
    const std::vector<std::pair<std::string, int>> replays = {
        {"reality-check", 1}, {"frost-fearland", 2}, {"silk-ribbons", 0}, {"brambles", 2}, {"tutorial", 1}};
    for (size_t i = 0; i < replays.size(); ++i)
        writeReplay("replay-" + replays[i].first + "-time" + std::to_string(1700000000000 + i) + ".velkReplay",
                    "{\"timestamp\":\"2026-12-17 05:00:00\",\"keyPresses\":[],\"keyReleases\":[],"
                    "\"replayGameVer\":\"1.0\",\"songDiff\":" +
                        std::to_string(replays[i].second) + ",\"songName\":\"" + replays[i].first + "\"}");
    auto menu = open<LoadReplayState>();
    ASSERT_EQ(menu->grpControls->length, 5);
    for (int selected = 0; selected < 5; ++selected) {
        menu->changeSelection(selected - menu->curSelected);
        step(120);
        SCOPED_TRACE("row " + std::to_string(selected) + " selected");
        auto frame = screen->render();
        expectTextInside(*frame, menu->versionShit);
        expectTextInside(*frame, menu->poggerDetails);
        for (int i = std::max(0, selected - 2); i <= std::min(4, selected + 2); ++i) {
            const Box row = screen->footprint(*frame, menu->grpControls->members[i]);
            EXPECT_TRUE(row.clearOf(W, H)) << menu->grpControls->members[i]->text << " " << row;
        }
    }
}

TEST_F(MenuScreenTest, FreePlayRowsFitAndEachIconShowsOnlyItsOwnCell) {
    auto menu = open<FreeplayState>();
    const int rows = menu->grpSongs->length;
    ASSERT_GT(rows, 3);
    for (int selected = 0; selected < rows; ++selected) {
        menu->changeSelection(selected - menu->curSelected);
        step(120);
        SCOPED_TRACE(menu->songs[selected].songName + " selected");
        auto frame = screen->render();
        for (int i = std::max(0, selected - 1); i <= std::min(rows - 1, selected + 1); ++i) {
            const auto& icon = menu->iconArray[i];
            const Box row = screen->footprint(*frame, menu->grpSongs->members[i]);
            const Box face = screen->footprint(*frame, icon);
            EXPECT_TRUE(row.clearOf(W, H)) << menu->songs[i].songName << " " << row;
            EXPECT_TRUE(face.clearOf(W, H)) << menu->songs[i].songName << " " << face;
            // Nothing of the neighbouring cells: the face keeps clear of its cell's edges.
            EXPECT_GT(face.x0, icon->x) << menu->songs[i].songName << " " << face;
            EXPECT_LT(face.x1, icon->x + 150) << menu->songs[i].songName << " " << face;
            EXPECT_GT(face.y0, icon->y) << menu->songs[i].songName << " " << face;
            EXPECT_LT(face.y1, icon->y + 150) << menu->songs[i].songName << " " << face;
            EXPECT_LT(row.x1, face.x0) << menu->songs[i].songName << " " << row << " " << face;
        }
    }
}

}  // namespace
