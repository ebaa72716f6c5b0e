// Full screen in a headless run: there is no screen to fill, so the window,
// the stage and the frame keep their size while the stage reports the state.
#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "displaykit/events/Event.h"
#include "displaykit/events/FullScreenEvent.h"
#include "displaykit/display/StageDisplayState.h"
#include "windowkit/System.h"

using namespace platformtest;

TEST(WindowFullscreen, HeadlessFullScreenKeepsTheWindowAndItsFrame) {
    windowkit::Window& w = window();
    if (windowkit::System::hasDisplay()) GTEST_SKIP() << "a real display fills its screen";
    std::vector<bool> reported;
    auto token = stage().addEventListenerAs<displaykit::FullScreenEvent>(
        displaykit::Event::FULLSCREEN, [&](displaykit::FullScreenEvent& e) { reported.push_back(e.fullScreen); });

    for (bool on : {true, true, false}) {
        SCOPED_TRACE(on ? "full screen" : "window");
        w.setFullscreen(on);
        app().pumpEvents();
        EXPECT_EQ(w.get_fullscreen(), on);
        EXPECT_EQ(stage().get_displayState(), on ? displaykit::StageDisplayState::FULL_SCREEN_INTERACTIVE
                                                 : displaykit::StageDisplayState::NORMAL);
        EXPECT_EQ(w.get_width(), kWidth);
        EXPECT_EQ(w.get_height(), kHeight);
        EXPECT_EQ(stage().get_stageWidth(), kWidth);
        EXPECT_EQ(stage().get_stageHeight(), kHeight);
        auto frame = renderFrame();
        EXPECT_EQ(frame->get_width(), kWidth);
        EXPECT_EQ(frame->get_height(), kHeight);
    }
    // One report per change, none for asking twice.
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
    stage().removeEventListener(displaykit::Event::FULLSCREEN, token);
}
