// The openings of the story songs with dialogue: the black cover's fade, the
// moment the dialogue starts, and the red screen, figure and white flash of
// "brambles".
#include <gtest/gtest.h>

#include "DialogueBox.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixCamera.h"
#include "PixGraphic.h"
#include "PixPoint.h"
#include "PixSprite.h"
#include "PlayEndTestSupport.h"
#include "displaykit/bitmap/BitmapData.h"

using namespace playend;
using playtest::chart;

namespace {

class StoryIntroTest : public PlayEndTest {
protected:
    std::shared_ptr<PlayState> state;
    double startedAt = 0;

    void playStory(const std::string& song, const std::string& opponent) {
        state = play(chart(song, 144, {{false, {{8000, 1}}}}, "hero-pixel", opponent), true, 6);
        startedAt = now;
    }
    // The full-screen sprite of the intro in that colour, when it is a member.
    std::shared_ptr<PixSprite> cover(uint32_t color) const {
        for (const auto& m : state->members) {
            auto s = std::dynamic_pointer_cast<PixSprite>(m);
            if (s && s->x == -100 && s->y == -100 && s->get_width() == 2560 && s->graphic &&
                s->graphic->bitmap->getPixel32(0, 0) == color)
                return s;
        }
        return nullptr;
    }
    std::shared_ptr<DialogueBox> dialogue() const { return memberOf<DialogueBox>(state); }
    double elapsedMs() const { return now - startedAt; }
};

TEST_F(StoryIntroTest, TheBlackCoverFadesInSevenStepsBeforeTheDialogue) {
    playStory("Idol", "idol");
    auto black = cover(0xFF000000);
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->alpha, 1);
    EXPECT_EQ(black->scrollFactor->x, 0);
    EXPECT_FALSE(state->inCutscene);

    std::vector<double> seen = {1};
    ASSERT_TRUE(until(
        [&] {
            if (black->alpha != seen.back()) seen.push_back(black->alpha);
            return dialogue() != nullptr;
        },
        300, 10));
    // 0.15 less every 0.3 s; the seventh tick starts the dialogue.
    ASSERT_EQ(seen.size(), 8u);
    for (size_t i = 1; i < 7; i++) EXPECT_NEAR(seen[i], 1 - 0.15 * i, 1e-9);
    EXPECT_EQ(seen[7], 0);
    EXPECT_NEAR(elapsedMs(), 2100, 15);
    EXPECT_TRUE(state->inCutscene);
    EXPECT_EQ(cover(0xFF000000), nullptr);
    EXPECT_FALSE(state->startedCountdown);
}

TEST_F(StoryIntroTest, InCutsceneTurnsOnOnlyWhenTheFadeEnds) {
    playStory("Idol", "idol");
    ASSERT_TRUE(until([&] { return state->inCutscene; }, 300, 10));
    EXPECT_NE(dialogue(), nullptr);
    EXPECT_GE(elapsedMs(), 2090);
}

TEST_F(StoryIntroTest, LiliesWaitsWithNoBlack) {
    playStory("Lilies", "idol-angry");
    EXPECT_EQ(cover(0xFF000000), nullptr);
    EXPECT_EQ(playingCount(Paths::sound("ANGRY")), 1);
    ASSERT_TRUE(until([&] { return dialogue() != nullptr; }, 300, 10));
    EXPECT_NEAR(elapsedMs(), 2100, 15);
    EXPECT_TRUE(state->inCutscene);
}

TEST_F(StoryIntroTest, BramblesShowsTheFigureAndFlashesWhite) {
    playStory("Brambles", "wraith");
    EXPECT_EQ(cover(0xFF000000), nullptr);
    auto red = cover(0xFFFF1B31);
    ASSERT_NE(red, nullptr);

    // 2.1 s: the figure joins, invisible, and fades in over another 2.1 s.
    std::shared_ptr<PixSprite> figure;
    auto findFigure = [&] {
        for (const auto& m : state->members) {
            auto s = std::dynamic_pointer_cast<PixSprite>(m);
            if (s && s->graphic && s->graphic->key && s->graphic->key->find("idolCrazy") != std::string::npos)
                return s;
        }
        return std::shared_ptr<PixSprite>();
    };
    ASSERT_EQ(findFigure(), nullptr);
    ASSERT_TRUE(until([&] { return (figure = findFigure()) != nullptr; }, 300, 10));
    EXPECT_NEAR(elapsedMs(), 2100, 15);
    EXPECT_TRUE(state->inCutscene);
    EXPECT_EQ(figure->alpha, 0);
    EXPECT_EQ(dialogue(), nullptr);

    const std::string dies = Paths::sound("Idol_Dies");
    ASSERT_TRUE(until([&] { return playingCount(dies) == 1; }, 300, 10));
    EXPECT_NEAR(elapsedMs(), 4200, 25);
    EXPECT_EQ(figure->alpha, 1);
    EXPECT_EQ(*figure->animation->get_curAnim()->name, "idle");
    const double soundAt = now;

    // When the sound ends the figure and the red screen go and the dialogue starts.
    ASSERT_TRUE(until([&] { return dialogue() != nullptr; }, 600, 10));
    EXPECT_FALSE(isMember(state, figure));
    EXPECT_FALSE(isMember(state, red));

    // Its own timer, 3.2 s after the explosion, fades the view out to white.
    auto* cam = PixG::camera.get();
    ASSERT_TRUE(until([&] { return cam->_fxFadeDuration == 1.6; }, 600, 10));
    EXPECT_NEAR(now - soundAt, 3200, 25);
    EXPECT_EQ(cam->_fxFadeColor, PixColor(0xFFFFFFFF));
    EXPECT_FALSE(cam->_fxFadeIn);
}

}  // namespace
