// The pause menu over a running play state: its rows and corner texts, the
// highlight's wrap-around, the pause track's fade-in, and the three choices.
#include <gtest/gtest.h>

#include "LetterText.h"
#include "MainMenuState.h"
#include "PauseSubState.h"
#include "PixCamera.h"
#include "PixNumber.h"
#include "PixRandom.h"
#include "PixSound.h"
#include "PixText.h"
#include "PlayEndTestSupport.h"
#include "Replay.h"

using namespace playend;
using playtest::chart;

namespace {

// Opens the pause menu over a freshly built play state and judges it by its fields, by the play
// state's statics and by the state the game shows afterwards. Each test calls openMenu first,
// since it fills the two pointers that the helpers and checks read. Choices go in through press,
// which runs one frame with the keys down and one with them up, so a switch of state that a choice
// asks for has been carried out when press returns. Waiting times are counted in frames of 8 ms.
class PauseSubStateTest : public PlayEndTest {
protected:
    std::shared_ptr<PlayState> state;
    std::shared_ptr<PauseSubState> menu;

    // The difficulty is set before the play state is built. The closing frame gives the menu its
    // first step, so tests meet a menu that has already been updated once: the pause track, for
    // example, is one volume step above silence.
    void openMenu(int difficulty = 1) {
        PlayState::storyDifficulty = difficulty;
        state = play(chart("Skiddle", 120, {{true, {{4000, 1}}}}));
        frames(5);
        state->persistentUpdate = false;
        menu = make<PauseSubState>(10, 20);
        state->openSubState(menu);
        frame();
    }
    std::vector<double> alphas() const {
        std::vector<double> a;
        for (const auto& row : menu->grpMenuShit->members) a.push_back(row->alpha);
        return a;
    }
    // Looks at the menu's direct members only, so the rows inside grpMenuShit are left out. The
    // order of adding is kept, which lets a test take index 0 as the song's name and index 1 as
    // the difficulty.
    std::vector<std::shared_ptr<PixText>> texts() const {
        std::vector<std::shared_ptr<PixText>> t;
        for (const auto& m : menu->members)
            if (auto text = std::dynamic_pointer_cast<PixText>(m)) t.push_back(text);
        return t;
    }
};

TEST_F(PauseSubStateTest, ThreeRowsWithResumeHighlightedOnTheHudCamera) {
    openMenu();
    ASSERT_EQ(menu->grpMenuShit->members.size(), 3u);
    const std::vector<std::string> items = {"Resume", "Restart Song", "Exit to menu"};
    for (size_t i = 0; i < 3; i++) {
        EXPECT_EQ(menu->grpMenuShit->members[i]->text, items[i]);
        EXPECT_TRUE(menu->grpMenuShit->members[i]->isMenuItem);
        EXPECT_EQ(menu->grpMenuShit->members[i]->targetY, static_cast<double>(i));
    }
    EXPECT_EQ(alphas(), (std::vector<double>{1, 0.6, 0.6}));
    ASSERT_NE(menu->get_cameras(), nullptr);
    ASSERT_EQ(menu->get_cameras()->size(), 1u);
    EXPECT_EQ(menu->get_cameras()->front(), state->camHUD);
}

TEST_F(PauseSubStateTest, TheCornerTextsFadeInRightAligned) {
    openMenu(2);
    auto t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]->text, "Skiddle");
    EXPECT_EQ(t[1]->text, "HARD");
    for (const auto& text : t) {
        // The right edge lies at 1260, 20 short of the screen's 1280, however wide the text is.
        EXPECT_DOUBLE_EQ(text->x, 1280 - (text->get_width() + 20));
        EXPECT_LT(text->alpha, 0.05);
    }
    // 0.5 s of delay and 0.4 s of tween.
    frames(120);
    // 120 frames of 8 ms are 960 ms, past the 900 ms needed, so the tweens rest exactly on their
    // end values.
    EXPECT_DOUBLE_EQ(t[0]->alpha, 1);
    EXPECT_DOUBLE_EQ(t[0]->y, 20);
    EXPECT_DOUBLE_EQ(t[1]->alpha, 1);
    EXPECT_DOUBLE_EQ(t[1]->y, 52);
}

TEST_F(PauseSubStateTest, TheHighlightWrapsAndUpAndDownCancelOut) {
    openMenu();
    // From row 0 one step up gives -1, which wraps to row 2; the step down after it gives 3, which
    // wraps to row 0.
    press({PixKey::UP});
    EXPECT_EQ(menu->curSelected, 2);
    EXPECT_EQ(alphas(), (std::vector<double>{0.6, 0.6, 1}));
    press({PixKey::DOWN});
    EXPECT_EQ(menu->curSelected, 0);
    press({PixKey::DOWN});
    EXPECT_EQ(menu->curSelected, 1);
    // Pressed from the middle row so that a lost key would show: UP alone would end on row 0, DOWN
    // alone on row 2.
    press({PixKey::UP, PixKey::DOWN});
    EXPECT_EQ(menu->curSelected, 1);
    EXPECT_EQ(alphas(), (std::vector<double>{0.6, 1, 0.6}));
    // The rows glide to their slots: the highlighted one at 0.48 of the height.
    frames(200);
    // The target is 345.6; the tolerance of 1 allows for a glide that is still closing in after
    // 1.6 s.
    EXPECT_NEAR(menu->grpMenuShit->members[1]->y, 0.48 * 720, 1);
    EXPECT_LT(menu->grpMenuShit->members[0]->y, menu->grpMenuShit->members[1]->y);
    EXPECT_EQ(requested(), nullptr);
}

TEST_F(PauseSubStateTest, ThePauseTrackStartsSilentInItsFirstHalfAndRisesSlowly) {
    // Must come before openMenu, because the start time is drawn while the menu opens. The check
    // below repeats the draw with a second generator on the same seed, so it holds only while the
    // menu's draw is the first one after this line.
    PixG::random->set_initialSeed(4321);
    openMenu();
    auto music = menu->pauseMusic;
    ASSERT_TRUE(music->get_playing());
    EXPECT_TRUE(music->looped);
    EXPECT_TRUE(isMember(PixG::sound->list, music));
    PixRandom check(4321);
    const double start = check.int_(0, PixNumber::toInt(music->get_length() / 2));
    // One step of play after the start.
    EXPECT_NEAR(music->get_time(), start, 20);
    EXPECT_LE(music->get_time(), music->get_length() / 2 + 20);

    const double v0 = music->get_volume();
    EXPECT_NEAR(v0, 0.01 * PixG::elapsed, 1e-12);
    frames(10);
    // Each step adds 0.01 times the elapsed seconds, here 0.00008, so ten more steps lead from
    // 0.00008 to 0.00088.
    EXPECT_NEAR(music->get_volume(), v0 + 10 * 0.01 * 0.008, 1e-9);

    // The limit of 0.5 is tested before the step is added and the sum is not clamped: 0.49995
    // still rises to 0.50003, and the next frame adds nothing.
    music->set_volume(0.49995);
    frame();
    EXPECT_NEAR(music->get_volume(), 0.49995 + 0.01 * 0.008, 1e-12);
    frame();
    EXPECT_NEAR(music->get_volume(), 0.49995 + 0.01 * 0.008, 1e-12);
}

TEST_F(PauseSubStateTest, ResumeClosesTheMenuAndStopsItsTrack) {
    openMenu();
    // Held apart from the menu, so the check does not depend on what a closed menu still points
    // to.
    auto music = menu->pauseMusic;
    press({PixKey::ENTER});
    EXPECT_EQ(state->subState, nullptr);
    EXPECT_FALSE(music->get_playing());
    EXPECT_EQ(requested(), nullptr);
}

TEST_F(PauseSubStateTest, RestartSongPlaysTheSameChartInTheSameMode) {
    PlayState::isStoryMode = false;
    openMenu(2);
    const Dynamic song = PlayState::SONG;
    // Both keys fall in one step. The highlight moves before the choice is read, so ENTER acts on
    // row 1 and not on the Resume row it started from.
    press({PixKey::DOWN, PixKey::ENTER});
    auto next = std::dynamic_pointer_cast<PlayState>(PixG::get_state());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, state);
    EXPECT_EQ(PlayState::SONG.toJson(), song.toJson());
    EXPECT_EQ(PlayState::storyDifficulty, 2);
    EXPECT_FALSE(PlayState::isStoryMode);
}

TEST_F(PauseSubStateTest, ExitToMenuClearsOnlyTheReplayFlag) {
    openMenu(0);
    PlayState::loadRep = true;
    PlayState::storyPlaylist = {"a", "b"};
    PlayState::campaignScore = 120;
    auto rep = PlayState::rep;
    // Wraps from the first row to the last one, the exit.
    press({PixKey::UP});
    press({PixKey::ENTER});
    EXPECT_NE(std::dynamic_pointer_cast<MainMenuState>(PixG::get_state()), nullptr);
    EXPECT_FALSE(PlayState::loadRep);
    EXPECT_EQ(PlayState::rep, rep);
    EXPECT_EQ(PlayState::storyDifficulty, 0);
    EXPECT_EQ(PlayState::storyPlaylist, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(PlayState::campaignScore, 120);
    EXPECT_EQ(PixDynamicConvert<std::string>::from(PlayState::SONG.get("song")), "Skiddle");
}

}  // namespace
