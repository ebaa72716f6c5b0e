// The game-over screen: the pixel-stage variants, the camera and the music
// that follow the death animation, the retry and the way back to the menus.
#include <gtest/gtest.h>

#include "BlankState.h"
#include "Conductor.h"
#include "FreeplayState.h"
#include "GameOverSubstate.h"
#include "Hero.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixCamera.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixSound.h"
#include "PixTimer.h"
#include "PlayEndTestSupport.h"

using namespace playend;

namespace {

class GameOverSubstateTest : public PlayEndTest {
protected:
    std::shared_ptr<GameOverSubstate> screen;

    // The screen opened over the current state as the play state opens it,
    // with the song's music still in the music slot.
    void openScreen(const std::string& stage, bool story = false) {
        PlayState::curStage = stage;
        PlayState::isStoryMode = story;
        // The shared library is reached through a level, as in play.
        if (!Paths::currentLevel) Paths::setCurrentLevel("week1");
        PixG::sound->playMusic(Paths::inst("Skiddle"), 1, false);
        PixG::sound->music->stop();
        PixG::camera->scroll->set(300, 200);
        Conductor::songPosition = 5000;
        auto parent = PixG::get_state();
        parent->persistentUpdate = false;
        parent->persistentDraw = false;
        screen = make<GameOverSubstate>(400, 150);
        parent->openSubState(screen);
        frame();
    }
    std::string anim() const {
        auto a = screen->hero->animation->get_curAnim();
        return a && a->name ? *a->name : "";
    }
    int animFrame() const { return screen->hero->animation->get_curAnim()->curFrame; }
};

TEST_F(GameOverSubstateTest, PixelStagesTakeThePixelCharacterAndSounds) {
    struct Case {
        std::string stage;
        std::string character;
        std::string suffix;
    };
    for (const Case& c :
         {Case{"academy", "hero-pixel-dead", "-pixel"}, Case{"academyEvil", "hero-pixel-dead", "-pixel"},
          Case{"stage", "hero", ""}, Case{"", "hero", ""}}) {
        SCOPED_TRACE(c.stage);
        Paths::setCurrentLevel("week6");
        openScreen(c.stage);
        EXPECT_EQ(screen->hero->curCharacter, c.character);
        EXPECT_EQ(screen->stageSuffix, c.suffix);
        EXPECT_EQ(playingCount(Paths::sound("otq_loss_sfx" + c.suffix)), 1);
        EXPECT_EQ(anim(), "firstDeath");
        EXPECT_EQ(Conductor::bpm, 100);
        // The character stands where the play state showed it, the camera still.
        EXPECT_EQ(screen->hero->x, 400);
        EXPECT_EQ(screen->hero->y, 150);
        EXPECT_EQ(PixG::camera->scroll->x, 0);
        EXPECT_EQ(PixG::camera->scroll->y, 0);
        EXPECT_EQ(PixG::camera->target.lock(), nullptr);
        auto mid = screen->hero->getGraphicMidpoint();
        EXPECT_EQ(screen->camFollow->x, mid->x);
        EXPECT_EQ(screen->camFollow->y, mid->y);
        mid->put();

        // Until the death animation finishes, nothing plays in the music slot.
        ASSERT_TRUE(until([&] {
            if (anim() != "firstDeath" || screen->hero->animation->get_curAnim()->finished) return true;
            EXPECT_FALSE(PixG::sound->music->get_playing());
            return false;
        }));
        EXPECT_TRUE(musicPlays(Paths::getPath("music/gameOver" + c.suffix + ".ogg", "MUSIC")));
        EXPECT_TRUE(PixG::sound->music->looped);
        frame();
        EXPECT_EQ(anim(), "deathLoop");

        // ACCEPT plays the retry jingle of the stage.
        press({PixKey::ENTER});
        EXPECT_EQ(playingCount(Paths::getPath("music/gameOverEnd" + c.suffix + ".ogg", "MUSIC")), 1);
        PixTimer::globalManager->clear();
        for (const auto& sound : PixG::sound->list->members)
            if (sound) sound->stop();
        PixG::get_state()->closeSubState();
        frame();
    }
}

TEST_F(GameOverSubstateTest, TheCameraFollowsFromTheThirteenthFrame) {
    openScreen("stage");
    EXPECT_EQ(Conductor::songPosition, 0);
    ASSERT_TRUE(until([&] {
        if (anim() != "firstDeath" || animFrame() >= 12) return true;
        EXPECT_EQ(PixG::camera->target.lock(), nullptr) << animFrame();
        EXPECT_EQ(PixG::camera->scroll->x, 0);
        return false;
    }));
    ASSERT_EQ(animFrame(), 12);
    EXPECT_EQ(PixG::camera->target.lock(), screen->camFollow);
    EXPECT_DOUBLE_EQ(PixG::camera->followLerp, 0.01);
    ASSERT_TRUE(PixG::camera->style.has_value());
    EXPECT_TRUE(*PixG::camera->style == PixCameraFollowStyle::LOCKON);

    // The clock follows the game-over music once it plays.
    ASSERT_TRUE(until([] { return PixG::sound->music->get_playing(); }));
    frames(30);
    EXPECT_EQ(Conductor::songPosition, PixG::sound->music->get_time());
    EXPECT_GT(Conductor::songPosition, 0);
}

TEST_F(GameOverSubstateTest, OneRetryFadesToBlackIntoANewPlayState) {
    PlayState::loadRep = true;
    openScreen("stage");
    frames(5);
    const int pressedAt = now + 8;
    press({PixKey::ENTER});
    EXPECT_TRUE(screen->isEnding);
    EXPECT_EQ(anim(), "deathConfirm");
    const std::string jingle = Paths::getPath("music/gameOverEnd.ogg", "MUSIC");
    EXPECT_EQ(playingCount(jingle), 1);
    // Pressed early: the music slot is stopped and the game-over music never starts.
    EXPECT_FALSE(PixG::sound->music->get_playing());
    press({PixKey::ENTER});
    press({PixKey::SPACE});
    EXPECT_EQ(playingCount(jingle), 1);

    // 0.7 s after the press the fade to black starts; 2 s later the play state follows.
    auto* cam = PixG::camera.get();
    ASSERT_TRUE(until([&] { return cam->_fxFadeAlpha > 0 || !cam->_fxFadeCompleted; }, 200));
    const double fadeStart = now;
    EXPECT_NEAR(fadeStart - pressedAt, 700, 10);
    EXPECT_EQ(cam->_fxFadeColor, PixColor(0xFF000000));
    EXPECT_DOUBLE_EQ(cam->_fxFadeDuration, 2);
    EXPECT_FALSE(cam->_fxFadeIn);
    while (!requested()) {
        ASSERT_LT(now - fadeStart, 2100);
        frame();
    }
    EXPECT_GT(now - fadeStart, 1950);
    EXPECT_TRUE(requestedIs<PlayState>());
    EXPECT_FALSE(PixG::sound->music->get_playing());
    // Retrying keeps a watched replay a replay.
    EXPECT_TRUE(PlayState::loadRep);
    EXPECT_FALSE(PixG::sound->music->get_playing());
}

TEST_F(GameOverSubstateTest, BackReturnsToTheMenuOfTheMode) {
    struct Case {
        bool story;
        bool retrying;
        bool musicSet;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, false, true}, Case{false, true, true},
                          Case{true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.story) + std::to_string(c.retrying) + std::to_string(c.musicSet));
        PixG::switchState(make<BlankState>());
        frame();
        PlayState::loadRep = true;
        openScreen("stage", c.story);
        ASSERT_TRUE(until([] { return PixG::sound->music && PixG::sound->music->get_playing(); }))
            << anim() << " " << (PixG::get_state()->subState == screen) << " "
            << PixG::get_state()->pixClass().name();
        if (c.retrying) press({PixKey::ENTER});
        if (!c.musicSet) PixG::sound->music = nullptr;
        auto music = PixG::sound->music;
        // The step that sees BACK: the music stops and the menu is requested.
        PixG::keys->getKey(PixKey::ESCAPE)->press();
        frame();
        PixG::keys->getKey(PixKey::ESCAPE)->release();
        if (music) {
            EXPECT_FALSE(music->get_playing());
        }
        EXPECT_EQ(requestedIs<StoryMenuState>(), c.story);
        EXPECT_EQ(requestedIs<FreeplayState>(), !c.story);
        EXPECT_FALSE(PlayState::loadRep);
        frame();
    }
}

}  // namespace
