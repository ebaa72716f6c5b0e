// A game object on the kit's stage driven by an injected clock, and states
// that record what the loop does to them.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PixCallback.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixSplash.h"
#include "PixState.h"
#include "PixTrace.h"
#include "RunningGameTest.h"
#include "SignalFrontEnd.h"
#include "TraceCapture.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"

namespace coretest {

// Everything the recording states and signal listeners saw, in order.
inline std::vector<std::string>& events() {
    static std::vector<std::string> log;
    return log;
}
inline void note(const std::string& what) { events().push_back(what); }

// A state that counts its updates and draws and notes create and destroy.
class RecordingState : public PixState {
    PIX_CLASS(RecordingState)
public:
    std::string name = "state";
    int updates = 0;
    int draws = 0;
    int creates = 0;
    bool allowSwitch = true;
    std::vector<double> elapsedSeen;

    void create() override {
        creates++;
        note("create " + name);
    }
    void update(double elapsed) override {
        updates++;
        elapsedSeen.push_back(elapsed);
        PixState::update(elapsed);
    }
    void draw() override {
        draws++;
        PixState::draw();
    }
    void destroy() override {
        note("destroy " + name);
        PixState::destroy();
    }
    bool switchTo(std::shared_ptr<PixState>) override { return allowSwitch; }
};

inline std::shared_ptr<RecordingState> recording(const std::string& name) {
    auto s = make<RecordingState>();
    s->name = name;
    return s;
}

// Starts a game object on a fresh stage with a clock the test moves by hand.
class GameTest : public RunningGameTest {
protected:
    void SetUp() override {
        RunningGameTest::SetUp();
        events().clear();
    }

    // Constructs the game object and puts it on the stage: the first state is created at once.
    void start(const PixClass* initial = &RecordingState::staticClass(), int updateRate = 60,
               int drawRate = 60, bool skipSplash = true) {
        startGame(initial, updateRate, drawRate, skipSplash);
    }

    // The current state as a recording state (null when it is another kind).
    std::shared_ptr<RecordingState> current() const {
        return std::dynamic_pointer_cast<RecordingState>(PixG::get_state());
    }

    // Notes every signal of the front end by name.
    void listenToSignals() {
        auto& s = *PixG::signals;
        auto on = [](PixSignal0& signal, std::string name) {
            signal.add(PixCallback<void()>([name] { note(name); }));
        };
        on(s.preStateSwitch, "preStateSwitch");
        on(s.postStateSwitch, "postStateSwitch");
        s.preStateCreate.add(PixCallback<void(std::shared_ptr<PixState>)>([](std::shared_ptr<PixState> st) {
            auto r = std::dynamic_pointer_cast<RecordingState>(st);
            note("preStateCreate " + (r ? r->name + (r->creates ? " (created)" : "") : std::string("?")));
        }));
        s.gameResized.add(PixCallback<void(int, int)>(
            [](int w, int h) { note("gameResized " + std::to_string(w) + "x" + std::to_string(h)); }));
        on(s.preGameReset, "preGameReset");
        on(s.postGameReset, "postGameReset");
        on(s.preGameStart, "preGameStart");
        on(s.postGameStart, "postGameStart");
        on(s.preUpdate, "preUpdate");
        on(s.postUpdate, "postUpdate");
        on(s.preDraw, "preDraw");
        on(s.postDraw, "postDraw");
        on(s.focusGained, "focusGained");
        on(s.focusLost, "focusLost");
    }
};

using pixtest::TraceCapture;

}  // namespace coretest
