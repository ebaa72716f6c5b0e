// A benchmark's game on a real window (the offscreen GL context of a headless
// run), on a clock the benchmark moves itself.
#pragma once
#include <functional>
#include <memory>

#include "BlankState.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixMake.h"
#include "displaykit/display/Lib.h"
#include "windowkit/Application.h"

// Makes the window in `app`, then the game on its stage, timed by `clock`.
inline std::shared_ptr<PixGame> gameOnWindow(std::unique_ptr<windowkit::Application>& app,
                                             std::function<int()> clock) {
    displaykit::Lib::resetForTests();
    app = std::make_unique<windowkit::Application>();
    app->createWindow(windowkit::WindowAttributes());
    PixG::staticInit();
    displaykit::Lib::setTimerSource(std::move(clock));
    auto game = make<PixGame>(1280, 720, &BlankState::staticClass(), 1.0, 120, 120, true);
    displaykit::Lib::current()->addChild(game);
    return game;
}
