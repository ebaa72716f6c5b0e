// The mouse: position, buttons with their swipes, wheel, cursor and focus,
// driven by mouse events dispatched on the stage.
#include <gtest/gtest.h>

#include "GraphicCursor.h"
#include "InputTestSupport.h"
#include "PixMouse.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/input/Mouse.h"
#include "displaykit/display/Sprite.h"

namespace {
using S = PixInputStatus;
using displaykit::MouseEvent;

// Puts a mouse of its own into the global slot for each test and restores the earlier one
// afterwards. Events reach the mouse through the stage, but position, button steps and swipes are
// worked out in update, so a test sends its input first and then updates.
class PixMouseTest : public PointerTest {
protected:
    std::shared_ptr<displaykit::Sprite> container = std::make_shared<displaykit::Sprite>();
    std::shared_ptr<PixMouse> mouse;
    std::shared_ptr<PixMouse> savedMouse;

    void SetUp() override {
        PointerTest::SetUp();
        game->addChild(container);
        savedMouse = PixG::mouse;
        mouse = make<PixMouse>(container);
        PixG::mouse = mouse;
    }
    void TearDown() override {
        mouse->destroy();
        PixG::mouse = savedMouse;
        PointerTest::TearDown();
    }
    // Only the stage's position changes here. The mouse reads it at its next update.
    void moveTo(double x, double y) { stage->setMousePosition(x, y); }
};

TEST_F(PixMouseTest, FollowsTheStageMouseEachStep) {
    EXPECT_FALSE(container->mouseChildren);
    EXPECT_FALSE(container->mouseEnabled);
    // At scale 2 the stage point (201, 99) becomes (100.5, 49.5), and the fraction is dropped to
    // give (100, 49). The cursor container still sits at stage x 201.
    PixG::scaleMode->scale->set(2, 2);
    moveTo(201, 99);
    mouse->update();
    EXPECT_EQ(mouse->_globalScreenX, 100);
    EXPECT_EQ(mouse->_globalScreenY, 49);
    EXPECT_EQ(mouse->x, 100);
    EXPECT_TRUE(mouse->get_justMoved());
    EXPECT_DOUBLE_EQ(container->get_x(), 201);  // the cursor keeps its pixel size
    mouse->update();
    EXPECT_FALSE(mouse->get_justMoved());

    // Movement is judged by the world position: scrolling by 10 turns world x 100 into 110 and
    // counts as a move, although the screen position stays at 100.
    camera->scroll->set(10, 0);  // the camera scrolls under a still mouse
    mouse->update();
    EXPECT_TRUE(mouse->get_justMoved());
    EXPECT_EQ(mouse->x, 110);
    EXPECT_EQ(mouse->screenX, 100);
}

TEST_F(PixMouseTest, ButtonPressPositionTimeAndSwipe) {
    moveTo(100, 50);
    game->ticks = 1000;
    sendMouse(MouseEvent::MOUSE_DOWN);
    mouse->update();
    EXPECT_TRUE(mouse->get_justPressed());
    EXPECT_TRUE(mouse->get_pressed());
    EXPECT_EQ(mouse->get_justPressedTimeInTicks(), 1000);
    EXPECT_DOUBLE_EQ(mouse->_leftButton->justPressedPosition->x, 100);
    mouse->update();
    EXPECT_FALSE(mouse->get_justPressed());
    EXPECT_TRUE(mouse->get_pressed());
    EXPECT_TRUE(PixG::swipes.empty());

    // At zoom 2 the end x is 131 / 2 + 640 / 2 = 385.5. The half shows that swipe positions are
    // not rounded as the mouse's own position is.
    camera->set_zoom(2);  // an unrounded end position
    camera->initialZoom = 1;
    moveTo(131, 91);
    game->ticks = 1250;
    sendMouse(MouseEvent::MOUSE_UP);
    mouse->update();
    EXPECT_TRUE(mouse->get_justReleased());
    ASSERT_EQ(PixG::swipes.size(), 1u);
    auto swipe = PixG::swipes[0];
    EXPECT_EQ(swipe->ID, -1);
    // Compares pointers: the swipe shares the button's press point and does not copy it.
    EXPECT_EQ(swipe->startPosition, mouse->_leftButton->justPressedPosition);
    EXPECT_DOUBLE_EQ(swipe->endPosition->x, (640 + 131) / 2.0);
    // Ticks are milliseconds and the duration is in seconds: (1250 - 1000) / 1000 = 0.25.
    EXPECT_DOUBLE_EQ(swipe->get_duration(), 0.25);
    mouse->update();
    EXPECT_FALSE(mouse->get_justReleased());
}

// A mouse button does not hold back a release as a key does. When both events come before one
// step, the press is never seen, so its place and time are not stored. The swipe then starts from
// what the button held before, here x 0 and time -1.
TEST_F(PixMouseTest, PressAndReleaseInOneFrameSwipesFromThePreviousPress) {
    sendMouse(MouseEvent::RIGHT_MOUSE_DOWN);
    sendMouse(MouseEvent::RIGHT_MOUSE_UP);
    mouse->update();
    EXPECT_FALSE(mouse->get_justPressedRight());
    EXPECT_TRUE(mouse->get_justReleasedRight());
    ASSERT_EQ(PixG::swipes.size(), 1u);
    EXPECT_EQ(PixG::swipes[0]->ID, -3);
    EXPECT_DOUBLE_EQ(PixG::swipes[0]->startPosition->x, 0);
    EXPECT_EQ(PixG::swipes[0]->_startTimeInTicks, -1);
}

// Swipes are added during update in a fixed button order, left (-1), middle (-2), right (-3). The
// events are sent in other orders to show that arrival does not matter.
TEST_F(PixMouseTest, SwipesComeLeftMiddleRight) {
    for (const char* type :
         {MouseEvent::RIGHT_MOUSE_DOWN, MouseEvent::MIDDLE_MOUSE_DOWN, MouseEvent::MOUSE_DOWN})
        sendMouse(type);
    mouse->update();
    for (const char* type : {MouseEvent::RIGHT_MOUSE_UP, MouseEvent::MOUSE_UP, MouseEvent::MIDDLE_MOUSE_UP})
        sendMouse(type);
    mouse->update();
    ASSERT_EQ(PixG::swipes.size(), 3u);
    EXPECT_EQ(PixG::swipes[0]->ID, -1);
    EXPECT_EQ(PixG::swipes[1]->ID, -2);
    EXPECT_EQ(PixG::swipes[2]->ID, -3);
    EXPECT_EQ(PixMouseButton::getByID(-2), mouse->_middleButton);
    EXPECT_EQ(PixMouseButton::getByID(0), nullptr);
}

TEST_F(PixMouseTest, WheelLastsOneStepAndTheLastEventWins) {
    // The second event replaces the first: the result is -2, not the sum 1. The next update clears
    // it to 0.
    sendMouse(MouseEvent::MOUSE_WHEEL, 3);
    sendMouse(MouseEvent::MOUSE_WHEEL, -2);
    mouse->update();
    EXPECT_EQ(mouse->wheel, -2);
    mouse->update();
    EXPECT_EQ(mouse->wheel, 0);

    mouse->enabled = false;
    sendMouse(MouseEvent::MOUSE_WHEEL, 5);
    mouse->update();
    EXPECT_EQ(mouse->wheel, 0);
}

TEST_F(PixMouseTest, DisabledMouseStillMovesButKeepsItsButtons) {
    sendMouse(MouseEvent::MOUSE_DOWN);
    mouse->update();
    mouse->enabled = false;
    // Dropped while disabled, so the left button stays pressed until another mouse-up arrives
    // after enabling. The position is still followed.
    sendMouse(MouseEvent::MOUSE_UP);
    sendMouse(MouseEvent::RIGHT_MOUSE_DOWN);
    moveTo(40, 30);
    mouse->update();
    EXPECT_TRUE(mouse->get_pressed());
    EXPECT_FALSE(mouse->get_pressedRight());
    EXPECT_EQ(mouse->x, 40);
    EXPECT_TRUE(mouse->get_justMoved());
    mouse->enabled = true;
    sendMouse(MouseEvent::MOUSE_UP);
    mouse->update();
    EXPECT_TRUE(mouse->get_justReleased());
}

TEST_F(PixMouseTest, MouseLeaveReleasesRightAndMiddleOnly) {
    sendMouse(MouseEvent::MOUSE_DOWN);
    sendMouse(MouseEvent::RIGHT_MOUSE_DOWN);
    mouse->update();
    // Leaving the stage lets go of the right button but not the left, so one swipe results, with
    // the right button's id.
    sendMouseLeave();
    mouse->update();
    EXPECT_TRUE(mouse->get_justReleasedRight());
    EXPECT_TRUE(mouse->get_pressed());
    ASSERT_EQ(PixG::swipes.size(), 1u);
    EXPECT_EQ(PixG::swipes[0]->ID, -3);
}

TEST_F(PixMouseTest, FocusLossShowsTheSystemCursorAndRegainReleasesWithoutSwipe) {
    // Starting the game loads a cursor picture and hides the system one. The visibility checks
    // below need that picture.
    mouse->onGameStart();
    ASSERT_TRUE(mouse->_cursor);
    EXPECT_TRUE(container->get_visible());
    EXPECT_FALSE(displaykit::Mouse::visible());
    sendMouse(MouseEvent::MOUSE_DOWN);
    mouse->update();

    mouse->onFocusLost();
    EXPECT_FALSE(mouse->get_pressed()) << "let go with the window";
    EXPECT_FALSE(mouse->visible);
    EXPECT_FALSE(container->get_visible());
    EXPECT_TRUE(displaykit::Mouse::visible());

    mouse->onFocus();
    EXPECT_TRUE(mouse->visible);
    EXPECT_TRUE(container->get_visible());
    EXPECT_FALSE(displaykit::Mouse::visible());
    // Already RELEASED and not JUST_RELEASED, so the next update reports no release and adds no
    // swipe.
    EXPECT_EQ(mouse->_leftButton->current, S::RELEASED);
    mouse->update();
    EXPECT_FALSE(mouse->get_justReleased());
    EXPECT_TRUE(PixG::swipes.empty());

    // Hidden at the loss of focus: still hidden after it returns.
    mouse->set_visible(false);
    mouse->onFocusLost();
    mouse->onFocus();
    EXPECT_FALSE(mouse->visible);
    EXPECT_FALSE(container->get_visible());
}

TEST_F(PixMouseTest, CursorVisibility) {
    mouse->set_visible(false);
    // With the mouse invisible, giving up the system cursor does not bring the drawn one back, so
    // neither shows.
    mouse->set_useSystemCursor(false);
    EXPECT_FALSE(container->get_visible());
    EXPECT_FALSE(displaykit::Mouse::visible());
    mouse->set_useSystemCursor(true);
    EXPECT_TRUE(displaykit::Mouse::visible());
    EXPECT_FALSE(container->get_visible());
    mouse->set_visible(true);  // the system cursor stays in use
    EXPECT_TRUE(displaykit::Mouse::visible());
    mouse->set_useSystemCursor(false);
    EXPECT_FALSE(displaykit::Mouse::visible());
    EXPECT_TRUE(container->get_visible());
}

TEST_F(PixMouseTest, BuiltInCursorIsOurArrow) {
    GraphicCursor cursor(5, 5, false, 0);  // the arguments do not matter
    ASSERT_EQ(cursor.get_width(), 24);
    ASSERT_EQ(cursor.get_height(), 32);
    // The top byte of a pixel is its alpha, so 0xFF there means fully opaque.
    EXPECT_EQ(cursor.getPixel32(0, 0) >> 24, 0xFFu);  // the tip
    EXPECT_EQ(cursor.getPixel32(23, 0), 0u);
    EXPECT_EQ(cursor.getPixel32(4, 8), 0xFFFFFFFFu);  // white body
    bool shadow = false, blueGrey = false;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 24; ++x) {
            const uint32_t p = cursor.getPixel32(x, y);
            // The shadow is recognised by partly transparent pixels, with alpha above 0 and below
            // 0xFF. One such pixel anywhere is enough.
            shadow |= (p >> 24) > 0 && (p >> 24) < 0xFF;
            blueGrey |= p == 0xFF8C9DB5u;
        }
    EXPECT_TRUE(shadow);
    EXPECT_TRUE(blueGrey);
}

TEST_F(PixMouseTest, LoadPlacesTheImageAgainstTheMousePoint) {
    auto image = std::make_shared<displaykit::BitmapData>(16, 16, true, 0);
    // Scale 2 and offset -8 put image pixel 4 at 4 * 2 - 8 = 0 on both axes, the origin of the
    // container.
    mouse->load(image, 2, -8, -8);
    ASSERT_TRUE(mouse->_cursor);
    EXPECT_EQ(mouse->_cursor->get_bitmapData(), image);
    EXPECT_EQ(container->get_numChildren(), 1);
    // Image pixel (4, 4) lands on the container's origin, the mouse position.
    auto p = mouse->_cursor->localToGlobal(displaykit::Point(4, 4));
    auto origin = container->localToGlobal(displaykit::Point(0, 0));
    EXPECT_DOUBLE_EQ(p.x, origin.x);
    EXPECT_DOUBLE_EQ(p.y, origin.y);

    mouse->load();  // replaces, does not stack
    EXPECT_EQ(container->get_numChildren(), 1);
    EXPECT_EQ(mouse->_cursor->get_bitmapData()->get_width(), 24);
    // A path that cannot be loaded still gives a cursor object, only without bitmap data, so the
    // two must be checked separately.
    mouse->load(std::string("no/such/cursor.png"));
    ASSERT_TRUE(mouse->_cursor);
    EXPECT_FALSE(mouse->_cursor->get_bitmapData());

    mouse->hideCursor();
    mouse->unload();
    EXPECT_FALSE(mouse->_cursor);
    EXPECT_EQ(container->get_numChildren(), 0);
}

TEST_F(PixMouseTest, RecordOnlyWhenSomethingChanged) {
    EXPECT_EQ(mouse->record(), nullptr);
    moveTo(30, 40);
    mouse->update();
    auto rec = mouse->record();
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->x, 30);
    EXPECT_EQ(rec->y, 40);
    // Nothing changed since the last record, so there is no new one.
    EXPECT_EQ(mouse->record(), nullptr);

    // Playback of a release after a press dispatches "mouseUp" on the stage.
    int ups = 0;
    auto token = stage->addEventListener(MouseEvent::MOUSE_UP, [&](displaykit::Event&) { ++ups; });
    // The values are x, y, button state and wheel. State 2 presses the left button, and playback
    // sets it at once, without an update.
    mouse->playback(make<MouseRecord>(5, 6, 2, 1));
    EXPECT_EQ(ups, 0);
    EXPECT_TRUE(mouse->get_justPressed());
    mouse->playback(make<MouseRecord>(7, 8, 0, 0));
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(mouse->x, 7);
    // The listener refers to the local counter, so it must be removed before the test ends.
    stage->removeEventListener(MouseEvent::MOUSE_UP, token);
}

TEST_F(PixMouseTest, EventsAfterDestroyAreIgnored) {
    mouse->onGameStart();
    auto bitmap = mouse->_cursor;
    // TearDown destroys the same mouse again, so destroy has to accept a second call. In between,
    // events, update and reset must cope with the missing buttons.
    mouse->destroy();
    EXPECT_FALSE(mouse->_leftButton);
    EXPECT_FALSE(mouse->cursorContainer);
    EXPECT_EQ(container->get_numChildren(), 1);  // the old picture stays
    sendMouse(MouseEvent::MOUSE_DOWN);
    sendMouse(MouseEvent::MOUSE_WHEEL, 4);
    sendMouseLeave();
    mouse->update();
    mouse->reset();
    EXPECT_EQ(mouse->wheel, 0);
    EXPECT_FALSE(mouse->get_pressed());
    EXPECT_TRUE(PixG::swipes.empty());
}
}  // namespace
