/*
 * Starts the game once a stage is available. The constructor runs init at once if it already has a
 * stage, and otherwise leaves that to a listener; init then calls setupGame, which sizes the game
 * area through fitToStage before building the game from the results.
 */
#include "Main.h"

#include <cmath>

#include "TitleState.h"
#include "PixGame.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "displaykit/events/Event.h"
#include "displaykit/display/FPS.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Stage.h"

Main::Main() {
    initialState = &TitleState::staticClass();
    if (get_stage()) {
        init(nullptr);
    } else {
        addedToken_ = addEventListener(displaykit::Event::ADDED_TO_STAGE,
                                       [this](displaykit::Event& e) { init(&e); });
    }
}

// The listener captures this, so it must not outlive the object.
Main::~Main() {
    if (addedToken_) removeEventListener(displaykit::Event::ADDED_TO_STAGE, addedToken_);
}

void Main::main() { displaykit::Lib::current()->addChild(make<Main>()); }

void Main::init(displaykit::Event*) {
    // A token of 0 means no listener is registered. Removing it before setupGame keeps a later
    // return to the stage from building a second game.
    if (addedToken_) {
        removeEventListener(displaykit::Event::ADDED_TO_STAGE, addedToken_);
        addedToken_ = 0;
    }
    setupGame();
}

void Main::fitToStage(int stageWidth, int stageHeight) {
    // A zoom chosen beforehand leaves the game size untouched too.
    if (zoom != -1) return;
    double ratioX = static_cast<double>(stageWidth) / gameWidth;
    double ratioY = static_cast<double>(stageHeight) / gameHeight;
    // ratioX when ratioY is greater, else ratioY: a NaN ratioX wins.
    zoom = PixNumber::min(ratioX, ratioY);
    // Written as a negation so that NaN, which fails every comparison, is caught along with 0.
    if (!(zoom > 0) || !std::isfinite(zoom)) {
        // A stage without area (minimised, not laid out yet) would make a game of no size.
        zoom = 1;
        gameWidth = 1280;
        gameHeight = 720;
        return;
    }
    // A 1000 × 720 stage has ratios 0.78125 and 1, so zoom is 0.78125; the width stays 1280 and
    // the height becomes 921.6, rounded up to 922 to leave no gap.
    gameWidth = PixNumber::ceilInt(stageWidth / zoom);
    gameHeight = PixNumber::ceilInt(stageHeight / zoom);
}

void Main::setupGame() {
    displaykit::Stage* stage = displaykit::Lib::current()->get_stage();
    int stageWidth = stage ? stage->get_stageWidth() : 0;
    int stageHeight = stage ? stage->get_stageHeight() : 0;
    fitToStage(stageWidth, stageHeight);

    initialState = &TitleState::staticClass();

    addChild(make<PixGame>(gameWidth, gameHeight, initialState, zoom, framerate, framerate, skipSplash,
                           startFullscreen));
    // Added after the game, so it is drawn over it.
    addChild(std::make_shared<displaykit::FPS>(10, 3, 0xFFFFFF));
}
