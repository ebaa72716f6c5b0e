// The heads-up display as the window shows it, over the generated art: the two
// health icons, which meet on the middle of the health bar, keep clear of the
// score line under it, with the bar at the bottom and at the top.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScreenTestSupport.h"
#include "HealthIcon.h"
#include "PixText.h"
#include "PlayTestSupport.h"

using namespace playtest;
using screentest::Box;
using screentest::Screen;
using screentest::gameOnScreen;

namespace {

class PlayStateHudScreenTest : public PlayTest, public ::testing::WithParamInterface<bool> {
protected:
    std::unique_ptr<Screen> screen;

    void SetUp() override {
        PlayTest::SetUp();
        if (IsSkipped()) return;
        screen = gameOnScreen(game);
    }
    void TearDown() override {
        PlayTest::TearDown();
        screen.reset();
    }
};

TEST_P(PlayStateHudScreenTest, TheHealthIconsKeepClearOfTheScoreLine) {
    const bool downscroll = GetParam();
    setOption("downscroll", downscroll);
    setOption("accuracyDisplay", true);
    PlayState::SONG = chart("Skiddle", 120, {{true, {{4000, 1}}}, {false, {{6000, 2}}}});
    Paths::setCurrentLevel("week1");
    auto s = make<PlayState>();
    PixG::switchState(s);
    now += 9;
    screen->render();
    // Past the count-in, at half health: the icons meet on the bar's middle.
    for (int i = 0; i < 60; i++) {
        now += 50;
        displaykit::Mixer::advance(int(displaykit::Mixer::msToFrames(50)));
        screen->render();
    }
    ASSERT_FALSE(s->startingSong);
    s->health = 1;
    s->songScore = 1234560;
    PlayState::misses = 123;
    // Each drawn frame also eases the icons back from a beat's swell.
    for (int i = 0; i < 12; i++) screen->render();
    // Held still, so that the frames drawn to find each object differ only by it.
    s->active = false;
    auto frame = screen->render();
    ASSERT_NE(s->scoreTxt->text.find("Misses:123"), std::string::npos) << s->scoreTxt->text;

    const Box score = screen->footprint(*frame, s->scoreTxt);
    EXPECT_TRUE(score.clearOf(Screen::W, Screen::H)) << score;
    for (const auto& icon : {s->iconP1, s->iconP2}) {
        const Box face = screen->footprint(*frame, icon);
        EXPECT_FALSE(face.empty());
        EXPECT_TRUE(face.clearOf(Screen::W, Screen::H)) << face;
        EXPECT_FALSE(face.overlaps(score)) << face << " " << score;
    }
    s->active = true;
}

INSTANTIATE_TEST_SUITE_P(BarAtTheBottomAndAtTheTop, PlayStateHudScreenTest, ::testing::Values(false, true));

}  // namespace
