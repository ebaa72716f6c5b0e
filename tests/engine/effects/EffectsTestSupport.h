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
#include "RunningGameTest.h"
#include "displaykit/display/Lib.h"
#include "displaykit/sound/Mixer.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"

namespace effectstest {

class EffectsTest : public RunningGameTest {
protected:
    void SetUp() override {
        displaykit::Mixer::setManualClock(true);
        displaykit::Mixer::stopAll();
        RunningGameTest::SetUp();
        startGame();
    }

    void TearDown() override {
        displaykit::Mixer::stopAll();
        stopGame();
        PixG::bitmap->reset();
        RunningGameTest::TearDown();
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
