// A running game on the kit's stage with a clock moved by hand, whose states
// are transitionable and count what the loop does to them; the transition
// statics are cleared around every test.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BitmapFrontEnd.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSplash.h"
#include "PixTransitionableState.h"
#include "RunningGameTest.h"
#include "Transition.h"
#include "TransitionData.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"

namespace transtest {

// A transitionable state that counts its creates, updates and destroys.
class CountingState : public PixTransitionableState {
    PIX_CLASS(CountingState)
public:
    std::string name = "state";
    int creates = 0;
    int updates = 0;
    int destroys = 0;

    void create() override {
        creates++;
        PixTransitionableState::create();
    }
    void update(double elapsed) override {
        updates++;
        PixTransitionableState::update(elapsed);
    }
    void destroy() override {
        destroys++;
        PixTransitionableState::destroy();
    }
};

inline std::shared_ptr<CountingState> counting(const std::string& name,
                                               std::shared_ptr<TransitionData> transIn = nullptr,
                                               std::shared_ptr<TransitionData> transOut = nullptr) {
    auto s = make<CountingState>(std::move(transIn), std::move(transOut));
    s->name = name;
    return s;
}

// A record of the type with the duration and direction over the whole game area.
inline std::shared_ptr<TransitionData> record(const std::string& type, double duration = 0.1, double dirX = 0,
                                              double dirY = 0) {
    return make<TransitionData>(type, PixColor(0xFF000000), duration, make<PixPoint>(dirX, dirY));
}

// Starts a game object whose first state is a CountingState without
// transitions; the test clock moves by hand.
class TransitionGameTest : public RunningGameTest {
protected:
    void SetUp() override {
        resetStatics();
        RunningGameTest::SetUp();
        startGame(&CountingState::staticClass());
    }

    void TearDown() override {
        RunningGameTest::TearDown();
        resetStatics();
    }

    static void resetStatics() {
        PixTransitionableState::defaultTransIn = nullptr;
        PixTransitionableState::defaultTransOut = nullptr;
        PixTransitionableState::skipNextTransIn = false;
        PixTransitionableState::skipNextTransOut = false;
    }

    std::shared_ptr<CountingState> current() const {
        return std::dynamic_pointer_cast<CountingState>(PixG::get_state());
    }

    // One display frame of 17 ms: one update step of 1/60 s at these rates.
    void frame() { RunningGameTest::frame(17); }
    void frames(int n) {
        for (int i = 0; i < n; i++) frame();
    }
    // Frames until the condition holds; false when it still fails after the limit.
    bool runUntil(const std::function<bool()>& condition, int limit = 600) {
        for (int i = 0; i < limit; i++) {
            if (condition()) return true;
            frame();
        }
        return condition();
    }
};

}  // namespace transtest
