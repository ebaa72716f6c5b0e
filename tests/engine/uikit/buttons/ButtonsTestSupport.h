// A running game whose first state is a UI state that records the widget
// events it receives, with a UI sub-state that records its own.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PixClass.h"
#include "PixG.h"
#include "PixUIState.h"
#include "PixUISubState.h"
#include "RunningGameTest.h"

namespace buttonstest {

struct Got {
    std::string receiver, name;
    Dynamic sender, data, params;
};
std::vector<Got>& got();

class EventUIState : public PixUIState {
    PIX_CLASS(EventUIState)
public:
    void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                  const Dynamic& params) override {
        got().push_back({"state", name, sender, data, params});
    }
};

class EventUISubState : public PixUISubState {
    PIX_CLASS(EventUISubState)
public:
    void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                  const Dynamic& params) override {
        got().push_back({"sub", name, sender, data, params});
    }
};

class ButtonsTest : public RunningGameTest {
protected:
    std::shared_ptr<EventUIState> state;
    void SetUp() override {
        RunningGameTest::SetUp();
        startGame(&EventUIState::staticClass());
        state = std::dynamic_pointer_cast<EventUIState>(PixG::get_state());
        ASSERT_TRUE(state);
        got().clear();
    }
    // The names of the events received so far, in order.
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& g : got()) out.push_back(g.name);
        return out;
    }
};

}  // namespace buttonstest
