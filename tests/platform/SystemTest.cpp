/*
 * Checks process-wide services: option parsing into window attributes, the guard that turns an
 * escaped exception into an error report and a return value, and the replaceable clock and URL
 * opener. The sink, clock and opener outlive a test body, so each test that installs one puts
 * nullptr back at its end.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "displaykit/KitError.h"
#include "displaykit/display/Lib.h"
#include "windowkit/System.h"

using windowkit::System;
using windowkit::WindowAttributes;

TEST(System, WindowArgumentsOverrideAttributes) {
    WindowAttributes a;
    // The order of arguments matters: "abc" comes after 800 and must leave the width at 800. The
    // unknown --window- option is dropped too, so rest holds just --other.
    auto rest = System::parseArguments(
        a, {"--window-width=800", "--window-height=600", "--window-fullscreen=true", "--window-vsync=1",
            "--window-title=Hello", "--window-width=abc", "--window-unknown=3", "--other", "--window-x=-20"});
    EXPECT_EQ(a.width, 800);
    EXPECT_EQ(a.height, 600);
    EXPECT_TRUE(a.fullscreen);
    EXPECT_TRUE(a.context.vsync);
    EXPECT_EQ(a.title, "Hello");
    EXPECT_EQ(a.x, -20);
    EXPECT_EQ(rest, std::vector<std::string>{"--other"});

    WindowAttributes defaults;
    EXPECT_EQ(defaults.width, 1280);
    EXPECT_EQ(defaults.height, 720);
    EXPECT_TRUE(defaults.resizable);
    EXPECT_FALSE(defaults.fullscreen);
    EXPECT_TRUE(defaults.context.depth);
    EXPECT_TRUE(defaults.context.stencil);
    EXPECT_EQ(defaults.context.colorDepth, 32);
    EXPECT_FALSE(defaults.context.vsync);
}

TEST(System, UncaughtExceptionIsShownAsErrorAndGivesMinusOne) {
    std::string title, message;
    System::setErrorSink([&](const std::string& t, const std::string& m) {
        title = t;
        message = m;
    });
    EXPECT_EQ(System::runGuarded([]() -> int { throw std::runtime_error("boom"); }), -1);
    EXPECT_EQ(title, "Error");
    EXPECT_EQ(message, "boom");
    EXPECT_EQ(System::runGuarded([]() -> int { throw displaykit::KitError("kit failure"); }), -1);
    EXPECT_EQ(message, "kit failure");
    EXPECT_EQ(System::runGuarded([] { return 7; }), 7);
    // The sink captures title and message by reference, so it must go before these locals do.
    System::setErrorSink(nullptr);
}

TEST(System, TimerIsMonotonicAndReplaceable) {
    int a = displaykit::Lib::getTimer();
    int b = displaykit::Lib::getTimer();
    EXPECT_GE(b, a);
    EXPECT_GE(a, 0);
    displaykit::Lib::setTimerSource([] { return 1234; });
    EXPECT_EQ(displaykit::Lib::getTimer(), 1234);
    displaykit::Lib::setTimerSource(nullptr);
    EXPECT_GE(displaykit::Lib::getTimer(), b);

    std::string opened;
    displaykit::Lib::setURLOpener([&](const std::string& url, const std::string&) { opened = url; });
    displaykit::Lib::getURL("https://example.org/");
    EXPECT_EQ(opened, "https://example.org/");
    displaykit::Lib::setURLOpener(nullptr);
}
