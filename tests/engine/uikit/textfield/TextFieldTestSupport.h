// Shared pieces of the text box tests: a UI state that records the widget
// events it receives, and keys sent as the platform delivers them.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../core/CoreTestSupport.h"
#include "../../input/InputTestSupport.h"
#include "Dynamic.h"
#include "IPixUIState.h"
#include "PixClass.h"
#include "PixState.h"

namespace textfieldtest {

struct Got {
    std::string name;
    Dynamic sender, data, params;
};
inline std::vector<Got>& got() {
    static std::vector<Got> log;
    return log;
}
inline std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& g : got()) out.push_back(g.name);
    return out;
}

class FieldEventState : public PixState, public IPixUIState {
    PIX_CLASS(FieldEventState)
public:
    // Called with every event before it is recorded.
    std::function<void(const Got&)> onEvent;
    void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                  const Dynamic& params) override {
        got().push_back({name, sender, data, params});
        if (onEvent) onEvent(got().back());
    }
    Dynamic getRequest(const std::string&, const Dynamic&, const Dynamic&, const Dynamic&) override {
        return Dynamic();
    }
    void forceFocus(bool, const Dynamic&) override {}
    std::shared_ptr<IFireTongue> get__tongue() const override { return nullptr; }
};

// A game whose state records widget events.
class FieldGameTest : public coretest::GameTest {
protected:
    std::shared_ptr<FieldEventState> state;
    void SetUp() override {
        GameTest::SetUp();
        got().clear();
        start(&FieldEventState::staticClass());
        state = std::dynamic_pointer_cast<FieldEventState>(PixG::get_state());
        ASSERT_TRUE(state);
    }
};

// A key-down as the platform sends it: the key, and the character it typed (0 for none).
inline void press(int keyCode, int charCode = 0) { sendKey(true, charCode, keyCode); }
// The key that types an ASCII character on a standard layout (0: text without a key).
inline int keyOf(char c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return c;
    if (c == '.') return 190;
    if (c == '-') return 189;
    return 0;
}
// Each character typed by its own key-down.
inline void type(const std::string& ascii) {
    for (char c : ascii) press(keyOf(c), static_cast<unsigned char>(c));
}

constexpr int BACKSPACE = 8, DELETE = 46, ENTER = 13, LEFT = 37, RIGHT = 39, HOME = 36, END = 35;

}  // namespace textfieldtest
