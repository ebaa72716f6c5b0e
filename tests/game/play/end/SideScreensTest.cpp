// The code screen and the alternative pause screen: what they show on entry
// and how the player's controls leave them.
#include <gtest/gtest.h>

#include "AltPauseState.h"
#include "CodeState.h"
#include "MainMenuState.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixGraphic.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PlayEndTestSupport.h"
#include "displaykit/bitmap/BitmapData.h"

using namespace playend;

namespace {

// Opens one of the two side screens as the game's current state and reads its members, button
// frames and the state it asks for. A screen is reached through open, whose one frame carries out
// the switch, so its members exist when a test looks at them. Leaving is seen in two ways: after
// press the new state is already current, while after a single frame it is still only requested.
class SideScreensTest : public PlayEndTest {
protected:
    template <class T>
    std::shared_ptr<T> open() {
        auto s = make<T>();
        PixG::switchState(s);
        frame(9);
        return s;
    }
    // Gives -1 when no animation is set, which keeps that case apart from frame 0.
    static int shownFrame(const std::shared_ptr<PixSprite>& b) {
        return b->animation->get_curAnim() ? b->animation->get_curAnim()->curFrame : -1;
    }
};

TEST_F(SideScreensTest, TheCodeScreenCentresItsLinesOnBlack) {
    auto s = open<CodeState>();
    auto text = memberOf<PixText>(s);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text,
              "Congrats!\nHold the DJF keys for a surprise :)\nPress ENTER or ESC To go back to menu");
    // The field starts at 0 and spans the whole screen, so the position says nothing about the
    // width of the lines; only the vertical place depends on the text's measured height.
    EXPECT_EQ(text->get_fieldWidth(), 1280);
    EXPECT_EQ(text->x, 0);
    EXPECT_DOUBLE_EQ(text->y, (720 - text->get_height()) / 2);
    // Three lines of the menu font, whose line box is a little under its size.
    EXPECT_GT(text->get_height(), 3 * 32 * 0.8);

    // The backdrop is added before the text.
    std::shared_ptr<PixSprite> bg;
    // Keeps the last sprite that comes ahead of the text. A backdrop added after the text would
    // never be reached, and bg would stay null.
    for (const auto& m : s->members) {
        if (m == text) break;
        if (auto sprite = std::dynamic_pointer_cast<PixSprite>(m)) bg = sprite;
    }
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->get_width(), 1280);
    EXPECT_EQ(bg->get_height(), 720);
    EXPECT_EQ(bg->graphic->bitmap->getPixel32(640, 360), 0xFF000000u);
}

TEST_F(SideScreensTest, TheCodeScreenLeavesOnlyOnAcceptOrBack) {
    // Each key gets a screen of its own, since the first one is gone once its key has been
    // accepted.
    for (int key : {PixKey::ENTER, PixKey::ESCAPE}) {
        SCOPED_TRACE(key);
        auto s = open<CodeState>();
        frames(50);
        press({PixKey::LEFT, PixKey::UP, PixKey::D});
        EXPECT_EQ(requested(), nullptr);
        EXPECT_EQ(PixG::get_state(), s);
        press({key});
        frame();
        EXPECT_NE(std::dynamic_pointer_cast<MainMenuState>(PixG::get_state()), nullptr);
    }
}

TEST_F(SideScreensTest, TheAltPauseScreenStopsTheMusicAndHighlightsReplay) {
    PixG::sound->playMusic(Paths::music("breakfast"));
    ASSERT_TRUE(PixG::sound->music->get_playing());
    auto s = open<AltPauseState>();
    EXPECT_FALSE(PixG::sound->music->get_playing());
    // Position zero tells a stop from a pause, which would keep the place in the track.
    EXPECT_EQ(PixG::sound->music->get_time(), 0);

    EXPECT_TRUE(s->replaySelect);
    // The places are shares of the 1280 by 720 screen: 0.28 and 0.58 of the width, and 0.7 of the
    // height for both.
    EXPECT_DOUBLE_EQ(s->replayButton->x, 358.4);
    EXPECT_DOUBLE_EQ(s->replayButton->y, 504);
    EXPECT_DOUBLE_EQ(s->cancelButton->x, 742.4);
    EXPECT_DOUBLE_EQ(s->cancelButton->y, 504);
    EXPECT_EQ(shownFrame(s->replayButton), 1);
    EXPECT_EQ(shownFrame(s->cancelButton), 0);
    // Frame 0 of each button is its plain look, frame 1 its highlighted one.
    for (const auto& b : {s->replayButton, s->cancelButton})
        EXPECT_EQ(b->animation->get_curAnim()->get_numFrames(), 2);
    // The buttons never advance on their own.
    frames(100);
    EXPECT_EQ(shownFrame(s->replayButton), 1);
    EXPECT_EQ(shownFrame(s->cancelButton), 0);
}

TEST_F(SideScreensTest, TheAltPauseScreenOpensWithNoMusic) {
    // With the music slot empty there is nothing to stop; the screen must open all the same and
    // leave the slot empty.
    PixG::sound->music = nullptr;
    auto s = open<AltPauseState>();
    EXPECT_TRUE(s->replaySelect);
    EXPECT_EQ(PixG::sound->music, nullptr);
}

TEST_F(SideScreensTest, LeftAndRightTogetherToggleOnce) {
    auto s = open<AltPauseState>();
    // The two keys count as one toggle. Were each to flip the choice, it would be back on replay.
    press({PixKey::LEFT, PixKey::RIGHT});
    EXPECT_FALSE(s->replaySelect);
    EXPECT_EQ(shownFrame(s->replayButton), 0);
    EXPECT_EQ(shownFrame(s->cancelButton), 1);
    press({PixKey::LEFT});
    EXPECT_TRUE(s->replaySelect);
    EXPECT_EQ(requested(), nullptr);
}

TEST_F(SideScreensTest, AcceptActsOnTheChoiceOfItsStep) {
    // The toggles are the keys held down together with ENTER, and toPlay tells whether the replay
    // button is the one chosen in that step. With RIGHT the choice moves to cancel before ENTER is
    // read, so the main menu is requested; LEFT and RIGHT together do the same, as one toggle.
    struct Case {
        std::vector<int> toggles;
        bool toPlay;
    };
    for (const Case& c :
         {Case{{}, true}, Case{{PixKey::RIGHT}, false}, Case{{PixKey::LEFT, PixKey::RIGHT}, false}}) {
        SCOPED_TRACE(c.toggles.size());
        open<AltPauseState>();
        for (int k : c.toggles) PixG::keys->getKey(k)->press();
        PixG::keys->getKey(PixKey::ENTER)->press();
        // A single frame instead of press, whose second frame would carry out the switch and leave
        // no request to look at.
        frame();
        for (int k : c.toggles) PixG::keys->getKey(k)->release();
        PixG::keys->getKey(PixKey::ENTER)->release();
        EXPECT_EQ(requestedIs<PlayState>(), c.toPlay);
        EXPECT_EQ(requestedIs<MainMenuState>(), !c.toPlay);
        // Drops the pending switch, so the requested state is never entered and the next case
        // starts without it.
        game->_requestedState = game->_state;
    }
}

}  // namespace
