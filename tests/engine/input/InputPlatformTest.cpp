// The input managers on the real platform path: OS events injected into the
// window's queue, pumped by the application, read by the keyboard and mouse;
// the cursor picture read back from the rendered frame.
#include <gtest/gtest.h>

#include "GraphicCursor.h"
#include "InputTestSupport.h"
#include "PixKey.h"
#include "PixKeyboard.h"
#include "PixMouse.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/display/Sprite.h"
#include "windowkit/Application.h"
#include "windowkit/EventInjector.h"
#include "windowkit/Window.h"

namespace {
using windowkit::EventInjector;

// The window is built on the first call and shared by the tests after that. The application is
// held by a plain pointer and not deleted, so no destructor runs for it at exit. The first pump
// handles the events that opening the window puts in the queue.
windowkit::Application& app() {
    static windowkit::Application* a = [] {
        auto* created = new windowkit::Application();
        windowkit::WindowAttributes attrs;
        attrs.width = 320;
        attrs.height = 240;
        attrs.title = "input test";
        created->createWindow(attrs);
        created->pumpEvents();
        return created;
    }();
    return *a;
}

class InputPlatformTest : public PointerTest {
protected:
    void SetUp() override {
        // Events still queued from earlier are delivered before the new game and the mouse
        // position are set up, so they cannot disturb the test.
        app().pumpEvents();
        PointerTest::SetUp();
    }
};

TEST_F(InputPlatformTest, KeysFromTheWindowReachTheKeyboard) {
    auto keys = make<PixKeyboard>();
    // Injecting just queues an event. It reaches the keyboard when the application pumps, and the
    // update after that leaves the key in its "just" state for one step.
    EventInjector::key("A", true);
    EventInjector::key("Keypad 0", true, EventInjector::NUM);
    app().pumpEvents();
    keys->update();
    EXPECT_TRUE(keys->justPressed->get_A());
    EXPECT_TRUE(keys->justPressed->get_NUMPADZERO());
    EventInjector::key("A", false);
    EventInjector::key("Keypad 0", false, EventInjector::NUM);
    app().pumpEvents();
    keys->update();
    EXPECT_TRUE(keys->justReleased->get_A());
    EXPECT_TRUE(keys->justReleased->get_NUMPADZERO());
    // A second update without new events ends the just-released state, so nothing is held any
    // more.
    keys->update();
    EXPECT_TRUE(keys->pressed->get_NONE());
    keys->destroy();
}

TEST_F(InputPlatformTest, MouseButtonsFromTheWindowReachTheMouse) {
    auto container = std::make_shared<displaykit::Sprite>();
    game->addChild(container);
    // The base fixture restores the camera and the game but not the mouse, so the test has to put
    // this one back itself.
    auto saved = PixG::mouse;
    auto mouse = make<PixMouse>(container);
    PixG::mouse = mouse;

    EventInjector::mouseMove(60, 40);
    // Button 3 is the right one in the injected events.
    EventInjector::mouseButton(3, true, 60, 40);
    app().pumpEvents();
    mouse->update();
    EXPECT_EQ(mouse->x, 60);
    EXPECT_EQ(mouse->y, 40);
    EXPECT_TRUE(mouse->get_justPressedRight());
    EventInjector::mouseButton(3, false, 60, 40);
    // The release and the wheel turn wait in the same queue, and a single update must report both.
    EventInjector::wheel(2);
    app().pumpEvents();
    mouse->update();
    EXPECT_TRUE(mouse->get_justReleasedRight());
    EXPECT_EQ(mouse->wheel, 2);

    mouse->destroy();
    PixG::mouse = saved;
}

TEST_F(InputPlatformTest, CursorImagePixelSitsOnTheMousePoint) {
    auto container = std::make_shared<displaykit::Sprite>();
    game->addChild(container);
    auto saved = PixG::mouse;
    auto mouse = make<PixMouse>(container);
    PixG::mouse = mouse;

    // The image is blue but for one red pixel at (4, 4). At scale 2 and offset -8 that pixel
    // starts at 4 * 2 - 8 = 0 from the mouse and is two pixels wide, so it covers 100 to 101 and
    // 80 to 81, with blue on both sides.
    auto image = std::make_shared<displaykit::BitmapData>(16, 16, true, 0xFF0000FF);
    image->setPixel32(4, 4, 0xFFFF0000);
    mouse->load(image, 2, -8, -8);
    EventInjector::mouseMove(100, 80);
    app().pumpEvents();
    mouse->update();

    auto& window = *app().window();
    window.render();
    // The pixels are read before the swap, so they are those of the frame just rendered.
    auto frame = window.readPixels();
    window.swap();
    EXPECT_EQ(frame->getPixel32(100, 80), 0xFFFF0000u);
    EXPECT_EQ(frame->getPixel32(101, 81), 0xFFFF0000u);
    EXPECT_EQ(frame->getPixel32(99, 80), 0xFF0000FFu);
    EXPECT_EQ(frame->getPixel32(102, 80), 0xFF0000FFu);

    // The built-in arrow at twice its size, offset by (-8, -8).
    mouse->load(nullptr, 2, -8, -8);
    window.render();
    frame = window.readPixels();
    window.swap();
    const auto& arrow = GraphicCursor::picture();
    // The picture is a flat array stored row by row. With its left edge at 92 and scale 2, frame
    // column 100 shows picture column (100 - 92) / 2 = 4, and 98 shows column 3.
    EXPECT_EQ(frame->getPixel32(100, 80), arrow[4 * GraphicCursor::WIDTH + 4]);
    EXPECT_EQ(frame->getPixel32(98, 80), arrow[4 * GraphicCursor::WIDTH + 3]);
    EXPECT_EQ(frame->getPixel32(92, 72), arrow[0]);  // the tip

    mouse->destroy();
    PixG::mouse = saved;
    game->removeChild(container);
}
}  // namespace
