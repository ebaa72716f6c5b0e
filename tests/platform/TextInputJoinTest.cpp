// With the window holding the keyboard and text input on, a key-down takes its
// character from the text event the system sends right after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "displaykit/events/KeyboardEvent.h"
#include "windowkit/EventInjector.h"

using namespace displaykit;
using namespace platformtest;
using windowkit::EventInjector;

namespace {

// One recorded keyboard event. The defaulted comparison lets a test compare a whole sequence at
// once, so a missing, extra or misplaced event fails as well.
struct Key {
    std::string type;
    uint32_t keyCode, charCode;
    bool repeat;
    bool operator==(const Key&) const = default;
};

class TextJoin : public ::testing::Test {
protected:
    std::vector<Key> keys;
    ListenerToken down = 0, up = 0;
    void SetUp() override {
        // The focus event is pumped before the listeners exist, so the window has the keyboard
        // when a test begins and nothing from this step is recorded.
        EventInjector::focus(true);
        app().pumpEvents();
        auto record = [this](Event& e) {
            auto& k = dynamic_cast<KeyboardEvent&>(e);
            keys.push_back({k.type, k.keyCode, k.charCode, k.repeat});
        };
        down = stage().addEventListener(KeyboardEvent::KEY_DOWN, record);
        up = stage().addEventListener(KeyboardEvent::KEY_UP, record);
    }
    void TearDown() override {
        // The listeners hold this fixture's address and the stage is shared, so both must be
        // removed by their tokens before the fixture is destroyed.
        stage().removeEventListener(KeyboardEvent::KEY_DOWN, down);
        stage().removeEventListener(KeyboardEvent::KEY_UP, up);
    }
};

}  // namespace

TEST_F(TextJoin, AKeyThatTypesIsOneKeyDownWithItsText) {
    EventInjector::key("A", true, EventInjector::SHIFT);
    EventInjector::text("A");
    // No text follows a release: the key-up must repeat the character its key-down was given, here
    // 65.
    EventInjector::key("A", false, EventInjector::SHIFT);
    EventInjector::key("2", true);
    // The character comes from the text and not from the key: C3 A9 decodes to 0x03 * 64 + 0x29 =
    // 233, while the key code stays 50 for the 2 key.
    EventInjector::text("\xC3\xA9");
    EventInjector::key("2", false);
    app().pumpEvents();
    EXPECT_EQ(keys, (std::vector<Key>{{"keyDown", 65, 65, false},
                                      {"keyUp", 65, 65, false},
                                      {"keyDown", 50, 233, false},
                                      {"keyUp", 50, 233, false}}));
}

TEST_F(TextJoin, KeysWithoutTextCarryNoCharacter) {
    EventInjector::key("Backspace", true);
    EventInjector::key("Backspace", false);
    EventInjector::key("Tab", true);
    EventInjector::key("A", true, EventInjector::CTRL);  // the system types nothing for Control+A
    app().pumpEvents();
    EXPECT_EQ(keys, (std::vector<Key>{{"keyDown", 8, 0, false},
                                      {"keyUp", 8, 0, false},
                                      {"keyDown", 9, 0, false},
                                      {"keyDown", 65, 0, false}}));
    // Releases the keys still held, after the comparison, so that they do not carry over into the
    // next test.
    EventInjector::key("Tab", false);
    EventInjector::key("A", false, EventInjector::CTRL);
    app().pumpEvents();
}

TEST_F(TextJoin, RepeatsTakeTheirOwnTextAndExtraCodePointsComeAsKeyDownsOfTheirOwn) {
    EventInjector::key("A", true);
    EventInjector::text("a");
    // The last argument marks a repeat. It needs a text event of its own, and its key-down reports
    // repeat as true.
    EventInjector::key("A", true, 0, true);
    EventInjector::text("a");
    EventInjector::key("A", false);
    EventInjector::key("E", true);
    // The first code point, e (101), joins the key-down of E. The accent, CC 81 = 0x0C * 64 + 1 =
    // 0x301, becomes a key-down with key code 0, and so does the 0xFC that follows. Neither has a
    // key-up.
    EventInjector::text("e\xCC\x81");  // e and a combining accent from one key
    EventInjector::text("\xC3\xBC");   // a compose sequence's result, with no key of its own
    app().pumpEvents();
    EXPECT_EQ(keys, (std::vector<Key>{{"keyDown", 65, 97, false},
                                      {"keyDown", 65, 97, true},
                                      {"keyUp", 65, 97, false},
                                      {"keyDown", 69, 101, false},
                                      {"keyDown", 0, 0x301, false},
                                      {"keyDown", 0, 0xFC, false}}));
    EventInjector::key("E", false);
    app().pumpEvents();
}
