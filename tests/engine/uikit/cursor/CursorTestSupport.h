// A running 1280 x 720 game whose state holds a UI cursor, small widgets the
// cursor can point at, keys pressed through stage events, and records of the
// cursor's events and of the mouse events it sends to the stage.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ICursorPointable.h"
#include "PixG.h"
#include "PixUICursor.h"
#include "PixUISprite.h"
#include "RunningGameTest.h"
#include "displaykit/events/KeyboardEvent.h"
#include "displaykit/display/Lib.h"
#include "displaykit/events/MouseEvent.h"
#include "displaykit/display/Stage.h"

namespace cursortest {

// A sprite the cursor may point at.
class PointWidget : public PixUISprite, public ICursorPointable {
    PIX_CLASS(PointWidget)
public:
    void init(double X = 0, double Y = 0, double W = 20, double H = 10) {
        PixUISprite::init(X, Y);
        makeGraphic(static_cast<int>(W), static_cast<int>(H), PixColor(0xFFFFFFFF));
    }
};

inline std::shared_ptr<PointWidget> widget(double x, double y, double w = 20, double h = 10) {
    return make<PointWidget>(x, y, w, h);
}

class CursorTest : public RunningGameTest {
protected:
    std::vector<std::string> events;     // the cursor's callback, in order
    std::vector<Dynamic> eventWidgets;
    std::vector<std::string> mouseEvents;  // mouse events dispatched on the stage
    const char* types_[4] = {displaykit::MouseEvent::MOUSE_MOVE, displaykit::MouseEvent::MOUSE_DOWN,
                             displaykit::MouseEvent::MOUSE_UP, displaykit::MouseEvent::CLICK};
    displaykit::ListenerToken token_[4] = {};

    void SetUp() override {
        RunningGameTest::SetUp();
        startGame();
        auto stage = displaykit::Lib::stage();
        for (int i = 0; i < 4; i++)
            token_[i] =
                stage->addEventListener(types_[i], [this](displaykit::Event& e) { mouseEvents.push_back(e.type); });
    }
    void TearDown() override {
        auto stage = displaykit::Lib::stage();
        for (int i = 0; i < 4; i++) stage->removeEventListener(types_[i], token_[i]);
        RunningGameTest::TearDown();
    }

    PixUICursor::Callback recorder() {
        return PixUICursor::Callback([this](const std::string& name, const Dynamic& w) {
            events.push_back(name);
            eventWidgets.push_back(w);
        });
    }
    // A cursor in the current state, so every frame updates it.
    std::shared_ptr<PixUICursor> cursorInState(int keys = PixUICursor::KEYS_TAB) {
        auto c = make<PixUICursor>(recorder(), PixUICursor::INPUT_KEYS, keys);
        PixG::game->_state->add(c);
        return c;
    }
    static void key(int code, bool down) {
        displaykit::KeyboardEvent e(down ? displaykit::KeyboardEvent::KEY_DOWN : displaykit::KeyboardEvent::KEY_UP,
                                    true, false, code >= 65 && code <= 90 ? static_cast<uint32_t>(code) : 0,
                                    static_cast<uint32_t>(code));
        displaykit::Lib::stage()->dispatchEvent(e);
    }
    // Down, one step, up, one step.
    void tap(int code) {
        key(code, true);
        frame();
        key(code, false);
        frame();
    }
    void clearRecords() {
        events.clear();
        eventWidgets.clear();
        mouseEvents.clear();
    }
};

}  // namespace cursortest
