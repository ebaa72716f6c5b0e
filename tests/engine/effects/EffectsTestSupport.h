// Shared set-up of the effects tests: a game object on a fresh stage (so the
// facade's game size, keys, random generator, timer manager, graphic cache and
// sound front end exist), driven by a clock the test moves by hand, with the
// mixer on its manual clock.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "BitmapFrontEnd.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixKeyboard.h"
#include "PixMake.h"
#include "PixSplash.h"
#include "PixState.h"
#include "displaykit/Lib.h"
#include "displaykit/Mixer.h"
#include "displaykit/Sprite.h"
#include "displaykit/Stage.h"

namespace effectstest {

class EffectsTest : public ::testing::Test {
protected:
    int now = 1000;
    std::shared_ptr<PixGame> game;

    void SetUp() override {
        displaykit::Mixer::setManualClock(true);
        displaykit::Mixer::stopAll();
        displaykit::Lib::resetForTests();
        PixG::staticInit();
        PixSplash::nextState = nullptr;
        displaykit::Lib::setTimerSource([this] { return now; });
        game = make<PixGame>(1280, 720, &PixState::staticClass(), 1.0, 60, 60, true);
        displaykit::Lib::current()->addChild(game);
    }

    void TearDown() override {
        displaykit::Mixer::stopAll();
        if (game && game->get_parent()) game->get_parent()->removeChild(game.get());
        game = nullptr;
        PixG::bitmap->reset();
        PixG::staticInit();
        displaykit::Lib::resetForTests();
    }

    // One frame event ms after the previous one.
    void frame(int ms = 17) {
        now += ms;
        game->onEnterFrame();
    }

    // Holds the key down through one frame: it reads as just pressed until the next.
    void pressKey(int keyCode) {
        PixG::keys->updateKeyStates(keyCode, true);
        frame();
    }
    void releaseKey(int keyCode) {
        PixG::keys->updateKeyStates(keyCode, false);
        frame();
    }
};

}  // namespace effectstest
