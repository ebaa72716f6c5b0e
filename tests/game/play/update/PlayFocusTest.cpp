// A lane held when the window loses its focus, driven through the system's
// event queue as a desktop sends it: from the loss on nothing reads as held,
// and once focus returns the key, the controls, the lane's receptor, the mouse
// and a controller's button or stick stay up until they are pressed again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixG.h"
#include "PixKeyboard.h"
#include "PixMouse.h"
#include "PixSprite.h"
#include "PlayUpdateSupport.h"
#include "ScreenTestSupport.h"
#include "windowkit/Application.h"
#include "displaykit/input/GameInput.h"
#include "windowkit/EventInjector.h"

using namespace playupdate;
using windowkit::EventInjector;

namespace {

class PlayFocusTest : public PlayUpdateTest {
protected:
    std::unique_ptr<screentest::Screen> screen;

    void SetUp() override {
        PlayUpdateTest::SetUp();
        if (IsSkipped()) return;
        screen = screentest::gameOnScreen(game);
        PixG::fixedTimestep = false;
    }
    void TearDown() override {
        PlayUpdateTest::TearDown();
        screen.reset();
    }

    static void pump() { windowkit::Application::current()->pumpEvents(); }
    static std::string receptor(const PlayState& s, int lane) {
        return *s.playerStrums->members[lane]->animation->get_curAnim()->name;
    }
};

// What happens to Left and the left mouse button: let go, or pressed again.
enum class Ev { Up, Down };

void injectLeft(Ev ev) {
    const bool down = ev == Ev::Down;
    EventInjector::key("Left", down);
    EventInjector::mouseButton(1, down, 100, 100);
}

TEST_F(PlayFocusTest, ALaneHeldAcrossAFocusLossIsUpUntilPressedAgain) {
    struct Case {
        const char* what;
        std::vector<Ev> beforeLoss;  // in the pump of the focus loss, ahead of it
        std::vector<Ev> away;        // after the loss, ahead of the focus coming back
    };
    const std::vector<Case> cases = {
        // What the system sends on a desktop: the key's up just before the loss.
        {"let go by the system as the window goes", {Ev::Up}, {}},
        {"no key up at all", {}, {}},
        {"let go while away", {}, {Ev::Up}},
        {"let go and pressed again while away", {}, {Ev::Up, Ev::Down}},
        {"let go as the window goes, pressed while away", {Ev::Up}, {Ev::Down}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = start(playerChart({{3000, 0}}));
        auto controls = s->get_controls();
        ASSERT_TRUE(controls);
        stepTo(200);
        injectLeft(Ev::Down);
        pump();
        step();
        ASSERT_EQ(receptor(*s, 0), "pressed");
        ASSERT_TRUE(controls->get_LEFT());
        ASSERT_TRUE(PixG::mouse->get_pressed());
        step();

        for (Ev ev : c.beforeLoss) injectLeft(ev);
        EventInjector::focus(false);
        pump();
        EXPECT_FALSE(PixG::keys->checkStatus(kLeft, PixInputStatus::PRESSED));
        EXPECT_FALSE(PixG::mouse->get_pressed());
        for (int i = 0; i < 3; ++i) step(100);
        for (Ev ev : c.away) injectLeft(ev);
        EventInjector::focus(true);
        pump();

        for (int i = 0; i < 2; ++i) {
            step();
            EXPECT_FALSE(PixG::keys->checkStatus(kLeft, PixInputStatus::PRESSED)) << i;
            EXPECT_FALSE(controls->get_LEFT()) << i;
            EXPECT_FALSE(controls->get_LEFT_P()) << i;
            EXPECT_EQ(receptor(*s, 0), "static") << i;
            EXPECT_FALSE(PixG::mouse->get_pressed()) << i;
        }

        // Pressed again, the lane is held as before.
        injectLeft(Ev::Down);
        pump();
        step();
        EXPECT_TRUE(controls->get_LEFT());
        EXPECT_EQ(receptor(*s, 0), "pressed");
        injectLeft(Ev::Up);
        pump();
        step();
    }
}

TEST_F(PlayFocusTest, ALaneHeldOnAControllerAcrossAFocusLossIsUpUntilPressedAgain) {
    if (displaykit::GameInput::get_numDevices() != 0) GTEST_SKIP() << "a controller is plugged in";
    const int pad = EventInjector::attachGamepad("XInput Controller");
    ASSERT_GE(pad, 0);
    pump();
    struct Case {
        const char* what;
        bool stick;         // the left stick pushed left, else the d-pad's left
        bool letGoAway;     // let go while away, else only once focus is back
    };
    const std::vector<Case> cases = {
        {"d-pad let go while away", false, true},
        {"d-pad held until focus is back", false, false},
        {"stick let go while away", true, true},
        {"stick held until focus is back", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto hold = [&](bool down) {
            if (c.stick)
                EventInjector::gamepadAxis(pad, 0, down ? -1 : 0);
            else
                EventInjector::gamepadButton(pad, 13, down);
            pump();
        };
        auto s = start(playerChart({{3000, 0}}));
        auto controls = s->get_controls();
        ASSERT_TRUE(controls);
        controls->addDefaultGamepad(0);
        stepTo(200);
        hold(true);
        step();
        ASSERT_EQ(receptor(*s, 0), "pressed");
        ASSERT_TRUE(controls->get_LEFT());
        step();

        EventInjector::focus(false);
        pump();
        for (int i = 0; i < 3; ++i) step(100);
        if (c.letGoAway) hold(false);
        EventInjector::focus(true);
        pump();
        for (int i = 0; i < 3; ++i) {
            if (i == 2 && !c.letGoAway) hold(false);
            step();
            EXPECT_FALSE(controls->get_LEFT()) << i;
            EXPECT_FALSE(controls->get_LEFT_P()) << i;
            EXPECT_EQ(receptor(*s, 0), "static") << i;
        }

        hold(true);
        step();
        EXPECT_TRUE(controls->get_LEFT_P());
        EXPECT_EQ(receptor(*s, 0), "pressed");
        hold(false);
        step();
        controls->removeGamepad(0);
    }
    EventInjector::detachGamepad(pad);
    pump();
}

}  // namespace
