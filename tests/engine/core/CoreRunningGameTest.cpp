// The game object in a real window: the application's frame driver delivers
// "enterFrame", the OS event pump delivers focus and key events, and the
// cameras' picture reaches the window through the GL renderer.
#include <gtest/gtest.h>

#include "BaseScaleMode.h"
#include "CoreTestSupport.h"
#include "PixCamera.h"
#include "PixKeyboard.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "displaykit/bitmap/BitmapData.h"
#include "windowkit/Application.h"
#include "windowkit/EventInjector.h"
#include "windowkit/Window.h"

using namespace coretest;

namespace {
class BlueState : public RecordingState {
public:
    void create() override {
        RecordingState::create();
        set_bgColor(0xFF2040C0);
    }
};

// One application with its window for the whole run: the GL context is not
// torn down between tests.
windowkit::Application* application() {
    static windowkit::Application* app = [] {
        auto* created = new windowkit::Application();
        windowkit::WindowAttributes attrs;
        attrs.width = 320;
        attrs.height = 180;
        attrs.title = "core";
        created->createWindow(attrs);
        created->pumpEvents();
        return created;
    }();
    return app;
}
}  // namespace

class WindowedGameTest : public GameTest {};

TEST_F(WindowedGameTest, FrameDriverAndEventPumpDriveTheGame) {
    windowkit::Application* app = application();
    // The window shows the kit's current stage.
    ASSERT_EQ(displaykit::Lib::stage().get(), &app->window()->stage());

    game = make<PixGame>(1280, 720, &RecordingState::staticClass(), 1.0, 60, 60, true);
    displaykit::Lib::current()->addChild(game);
    EXPECT_EQ(PixG::renderMethod, PixRenderMethod::DRAW_TILES) << "a GL window gives tile rendering";
    EXPECT_TRUE(PixG::renderTile);
    EXPECT_FALSE(PixObject::defaultPixelPerfectPosition);
    EXPECT_EQ(PixG::scaleMode->scale->x, 0.25);

    auto blue = make<BlueState>();
    PixG::switchState(blue);

    uint32_t centre = 0;
    app->onFrameRendered = [&] {
        auto pixels = app->window()->readPixels();
        centre = pixels->getPixel32(160, 90);
    };
    for (int i = 0; i < 5; i++) {
        now += 17;
        app->frame();
    }
    EXPECT_EQ(PixG::get_state(), blue);
    EXPECT_EQ(blue->updates, 5);
    EXPECT_EQ(blue->draws, 5);
    EXPECT_EQ(centre & 0xFFFFFF, 0x2040C0u) << "the camera's background fills the window";

    // A key held across a focus loss is released; nothing runs until focus returns.
    windowkit::EventInjector::key("A", true);
    app->pumpEvents();
    now += 17;
    app->frame();
    EXPECT_TRUE(PixG::keys->checkStatus(65, PixInputStatus::PRESSED));
    windowkit::EventInjector::focus(false);
    app->pumpEvents();
    EXPECT_EQ(displaykit::Lib::stage()->get_frameRate(), 10);
    EXPECT_EQ(PixG::keys->getKey(65)->current, PixInputStatus::JUST_RELEASED);
    int updates = blue->updates;
    now += 100;
    app->frame();
    EXPECT_EQ(blue->updates, updates);
    windowkit::EventInjector::focus(true);
    app->pumpEvents();
    now += 17;
    app->frame();
    EXPECT_EQ(blue->updates, updates + 1);

    app->onFrameRendered = nullptr;
    if (game->get_parent()) game->get_parent()->removeChild(game.get());
    game = nullptr;
    PixG::staticInit();
}
