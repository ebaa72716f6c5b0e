// A game object on a fresh kit stage, driven by a clock the test moves by
// hand; the facade and the kit are put back to their start-up values after
// each test. Fixtures of engine and game tests derive from it.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "PixClass.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixMake.h"
#include "PixSplash.h"
#include "PixState.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"

class RunningGameTest : public ::testing::Test {
protected:
    // The kit's timer in milliseconds, moved by frame().
    int now = 1000;
    std::shared_ptr<PixGame> game;

    void SetUp() override {
        displaykit::Lib::resetForTests();
        PixG::staticInit();
        PixSplash::nextState = nullptr;
        displaykit::Lib::setTimerSource([this] { return now; });
    }

    void TearDown() override {
        stopGame();
        PixG::staticInit();
        PixSplash::nextState = nullptr;
        displaykit::Lib::resetForTests();
    }

    // Constructs the game object and puts it on the stage: the first state is created at once.
    void startGame(const PixClass* initial = &PixState::staticClass(), int updateRate = 60, int drawRate = 60,
                   bool skipSplash = true) {
        game = make<PixGame>(1280, 720, initial, 1.0, updateRate, drawRate, skipSplash);
        displaykit::Lib::current()->addChild(game);
    }

    // Takes the game object off the stage and lets it go.
    void stopGame() {
        if (game && game->get_parent()) game->get_parent()->removeChild(game.get());
        game = nullptr;
    }

    // One frame event, ms after the previous one.
    void frame(int ms = 17) {
        now += ms;
        game->onEnterFrame();
    }
};
