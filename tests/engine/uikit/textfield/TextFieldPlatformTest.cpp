// A focused text box fed by the platform: keys and their text injected as the
// system sends them reach the box as one key-down each.
#include <gtest/gtest.h>

#include <memory>

#include "PixG.h"
#include "PixInputText.h"
#include "displaykit/display/Lib.h"
#include "windowkit/Application.h"
#include "windowkit/EventInjector.h"
#include "windowkit/Window.h"

using windowkit::EventInjector;

namespace {

class ThroughThePlatform : public ::testing::Test {
protected:
    std::unique_ptr<windowkit::Application> app;
    void SetUp() override {
        // Static state goes back to its start before the application exists, and again in TearDown
        // once it is gone.
        displaykit::Lib::resetForTests();
        PixG::staticInit();
        app = std::make_unique<windowkit::Application>();
        windowkit::WindowAttributes attrs;
        attrs.width = 64;
        attrs.height = 64;
        attrs.title = "test";
        app->createWindow(attrs);
        EventInjector::focus(true);
        // Pumped here so the focus event is handled before a test queues its keys.
        app->pumpEvents();
    }
    void TearDown() override {
        app.reset();
        PixG::staticInit();
        displaykit::Lib::resetForTests();
    }
};

}  // namespace

TEST_F(ThroughThePlatform, ShiftAThenBackspaceThenAnAccentedLetter) {
    auto box = make<PixInputText>();
    box->set_hasFocus(true);
    EventInjector::key("A", true, EventInjector::SHIFT);
    // The key and its text are injected separately; treating both as typing would give "AA".
    EventInjector::text("A");
    EventInjector::key("A", false, EventInjector::SHIFT);
    app->pumpEvents();
    EXPECT_EQ(box->text, "A");
    EXPECT_EQ(box->caretIndex, 1);

    EventInjector::key("Backspace", true);
    EventInjector::key("Backspace", false);
    EventInjector::key("2", true);
    // Two UTF-8 bytes for one letter, é. The text decides what is typed, not the key named 2, and
    // the caret counts characters, so it ends at 1 and not 2.
    EventInjector::text("\xC3\xA9");
    EventInjector::key("2", false);
    app->pumpEvents();
    EXPECT_EQ(box->text, "\xC3\xA9");
    EXPECT_EQ(box->caretIndex, 1);
    box->destroy();
}
