// Shared pieces of the choice-widget tests: a UI state (with its layout) that
// records the widget events it receives, in a 1280 x 720 game.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../core/CoreTestSupport.h"
#include "../../input/InputTestSupport.h"
#include "Dynamic.h"
#include "PixClass.h"
#include "PixUIState.h"

namespace menustest {

struct Got {
    std::string name;
    Dynamic sender, data, params;
};
inline std::vector<Got> &got() {
    static std::vector<Got> log;
    return log;
}
inline std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto &g : got()) out.push_back(g.name);
    return out;
}

class MenuEventState : public PixUIState {
    PIX_CLASS(MenuEventState)
public:
    std::function<void(const Got &)> onEvent;
    void getEvent(const std::string &name, const Dynamic &sender, const Dynamic &data,
                  const Dynamic &params) override {
        got().push_back({name, sender, data, params});
        if (onEvent) onEvent(got().back());
    }
};

class MenuGameTest : public coretest::GameTest {
protected:
    std::shared_ptr<MenuEventState> state;
    void SetUp() override {
        GameTest::SetUp();
        got().clear();
        start(&MenuEventState::staticClass());
        state = std::dynamic_pointer_cast<MenuEventState>(PixG::get_state());
        ASSERT_TRUE(state);
        ASSERT_TRUE(state->_ui);
    }
    // A left press (down, one step, up, one step) at a game position.
    void pressAt(double x, double y) {
        displaykit::Lib::stage()->setMousePosition(x, y);
        sendMouse(displaykit::MouseEvent::MOUSE_DOWN);
        frame();
        sendMouse(displaykit::MouseEvent::MOUSE_UP);
        frame();
    }
};

}  // namespace menustest
