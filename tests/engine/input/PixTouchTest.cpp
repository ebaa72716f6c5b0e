// The touch manager and its touches, driven by touch events dispatched on the stage.
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "PixTouchManager.h"

namespace {
using S = PixInputStatus;
using displaykit::TouchEvent;

// Tests drive the manager with stage events and then call update to advance the touch states. The
// base fixture is set up before the manager and torn down after it, so the manager lives entirely
// within the base's setup. One test destroys the manager itself, so destroy must also bear the
// second call in TearDown.
class PixTouchTest : public PointerTest {
protected:
    std::shared_ptr<PixTouchManager> touches;

    void SetUp() override {
        PointerTest::SetUp();
        touches = make<PixTouchManager>();
    }
    void TearDown() override {
        touches->destroy();
        PointerTest::TearDown();
    }
};

TEST_F(PixTouchTest, FingerLifeAndReuse) {
    sendTouch(TouchEvent::TOUCH_BEGIN, 7, 10.9, 20.2);
    sendTouch(TouchEvent::TOUCH_BEGIN, 8, 300, 200);
    ASSERT_EQ(touches->list->size(), 2u);
    auto first = touches->getByID(7);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->x, 10);  // stage coordinates are truncated first
    EXPECT_EQ(first->screenY, 20);
    EXPECT_EQ(touches->getFirst(), first);

    // The clock is set after the touch began, which shows that the press time and position are
    // recorded by update and not by the event.
    game->ticks = 500;
    touches->update();
    EXPECT_TRUE(first->get_justPressed());
    EXPECT_EQ(first->justPressedTimeInTicks, 500);
    EXPECT_DOUBLE_EQ(first->justPressedPosition->x, 10);
    EXPECT_EQ(touches->justStarted()->size(), 2u);

    // This update ends the just-pressed state, so the move and the release that follow act on a
    // finger already held down.
    touches->update();
    sendTouch(TouchEvent::TOUCH_MOVE, 7, 40, 60);
    // A move event changes the position at once, without waiting for an update.
    EXPECT_EQ(first->x, 40);
    game->ticks = 750;
    sendTouch(TouchEvent::TOUCH_END, 7, 40, 60);
    touches->update();  // 1: just released, swipe
    EXPECT_TRUE(first->get_justReleased());
    ASSERT_EQ(PixG::swipes.size(), 1u);
    EXPECT_EQ(PixG::swipes[0]->ID, 7);
    // The swipe holds the touch's own press point, not a copy. Its duration runs from the press
    // recorded at 500 to the release at 750, so 0.25 seconds.
    EXPECT_EQ(PixG::swipes[0]->startPosition, first->justPressedPosition);
    EXPECT_DOUBLE_EQ(PixG::swipes[0]->get_duration(), 0.25);
    EXPECT_EQ(touches->justReleased()->size(), 1u);
    touches->update();  // 2: released, still listed
    EXPECT_EQ(touches->getByID(7), first);
    EXPECT_EQ(first->input->current, S::RELEASED);
    touches->update();  // 3: retired
    EXPECT_EQ(touches->getByID(7), nullptr);
    ASSERT_EQ(touches->list->size(), 1u);
    EXPECT_EQ(touches->list->front()->get_touchPointID(), 8);
    ASSERT_EQ(touches->_inactiveTouches->size(), 1u);

    // The new finger gets the retired object under another ID. A pointer kept from the earlier
    // touch therefore now describes finger 42, so code that holds on to touches must check the ID.
    sendTouch(TouchEvent::TOUCH_BEGIN, 42, 1, 2);
    EXPECT_EQ(touches->getByID(42), first);
    EXPECT_TRUE(touches->_inactiveTouches->empty());
    EXPECT_EQ(first->input->current, S::JUST_PRESSED);
}

TEST_F(PixTouchTest, RetiredTouchesAreReusedFirstListedFirst) {
    sendTouch(TouchEvent::TOUCH_BEGIN, 1, 0, 0);
    sendTouch(TouchEvent::TOUCH_BEGIN, 2, 0, 0);
    auto one = touches->getByID(1), two = touches->getByID(2);
    sendTouch(TouchEvent::TOUCH_END, 1, 0, 0);
    sendTouch(TouchEvent::TOUCH_END, 2, 0, 0);
    touches->update();
    // Swipes come in the reverse order of the list.
    ASSERT_EQ(PixG::swipes.size(), 2u);
    EXPECT_EQ(PixG::swipes[0]->ID, 2);
    EXPECT_EQ(PixG::swipes[1]->ID, 1);
    // After the release update, two more are needed to retire the touches. Both leave the list in
    // the same update, yet the one listed first is handed out first: 9 gets the object of 1, and
    // 10 that of 2.
    touches->update();
    touches->update();
    EXPECT_TRUE(touches->list->empty());
    sendTouch(TouchEvent::TOUCH_BEGIN, 9, 0, 0);
    EXPECT_EQ(touches->getByID(9), one);
    sendTouch(TouchEvent::TOUCH_BEGIN, 10, 0, 0);
    EXPECT_EQ(touches->getByID(10), two);
}

// Both events arrive before update runs, so it finds the touch already released and the press is
// not recorded. The swipe then starts from the defaults, x 0 and time -1, and seems to cross 50
// units although the finger stayed still.
TEST_F(PixTouchTest, TapWithinOneFrameIsNeverJustPressed) {
    sendTouch(TouchEvent::TOUCH_BEGIN, 3, 50, 50);
    sendTouch(TouchEvent::TOUCH_END, 3, 50, 50);
    touches->update();
    auto touch = touches->getByID(3);
    ASSERT_TRUE(touch);
    EXPECT_TRUE(touch->get_justReleased());
    EXPECT_FALSE(touch->get_justPressed());
    ASSERT_EQ(PixG::swipes.size(), 1u);
    EXPECT_DOUBLE_EQ(PixG::swipes[0]->startPosition->x, 0);
    EXPECT_EQ(PixG::swipes[0]->_startTimeInTicks, -1);
    EXPECT_DOUBLE_EQ(PixG::swipes[0]->endPosition->x, 50);
}

TEST_F(PixTouchTest, UnknownIdsAndArraysGiven) {
    // Moves and ends for an ID that is not listed do nothing; only a begin event makes a touch.
    sendTouch(TouchEvent::TOUCH_MOVE, 5, 10, 10);
    sendTouch(TouchEvent::TOUCH_END, 5, 10, 10);
    EXPECT_TRUE(touches->list->empty());
    EXPECT_EQ(touches->getFirst(), nullptr);

    sendTouch(TouchEvent::TOUCH_BEGIN, 5, 10, 10);
    touches->update();
    auto given = std::make_shared<PixTouchManager::TouchList>();
    // The two null entries show that a given array is emptied before it is filled. The same array
    // is returned, with just the one started touch in it.
    given->push_back(nullptr);
    given->push_back(nullptr);
    auto result = touches->justStarted(given);
    EXPECT_EQ(result, given);
    ASSERT_EQ(given->size(), 1u);
    EXPECT_EQ((*given)[0], touches->getByID(5));
}

// The world position is worked out when an event arrives, not in update. After the scroll it stays
// at 100 until a move event, even one to the same place, recomputes it as 100 + 50.
TEST_F(PixTouchTest, StillFingerKeepsItsPositionWhileTheCameraScrolls) {
    sendTouch(TouchEvent::TOUCH_BEGIN, 1, 100, 100);
    camera->scroll->set(50, 0);
    touches->update();
    EXPECT_EQ(touches->getByID(1)->x, 100);
    sendTouch(TouchEvent::TOUCH_MOVE, 1, 100, 100);
    EXPECT_EQ(touches->getByID(1)->x, 150);
}

TEST_F(PixTouchTest, FocusLossAndResetDropEveryTouchWithoutSwipes) {
    sendTouch(TouchEvent::TOUCH_BEGIN, 1, 0, 0);
    sendTouch(TouchEvent::TOUCH_BEGIN, 2, 0, 0);
    touches->update();
    // Losing focus retires the touches directly, without passing through the just-released state,
    // so the next update has no release to turn into a swipe.
    touches->onFocusLost();
    EXPECT_TRUE(touches->list->empty());
    EXPECT_EQ(touches->_inactiveTouches->size(), 2u);
    EXPECT_EQ(touches->getByID(1), nullptr);
    touches->update();
    EXPECT_TRUE(PixG::swipes.empty());
    sendTouch(TouchEvent::TOUCH_END, 1, 0, 0);  // a finger lifted afterwards is unknown
    touches->onFocus();
    touches->update();
    EXPECT_TRUE(PixG::swipes.empty());
    // A dropped ID is not blocked: a new begin event with it makes a listed touch again, which
    // reset then drops.
    sendTouch(TouchEvent::TOUCH_BEGIN, 2, 0, 0);
    EXPECT_TRUE(touches->getByID(2));
    touches->reset();
    EXPECT_TRUE(touches->list->empty());
}

// Destroying the manager also strips the touches that callers still hold. Later events, updates
// and queries must cope with the null list: lookups give null, and justStarted still returns an
// empty array.
TEST_F(PixTouchTest, EventsAfterDestroyAreIgnored) {
    sendTouch(TouchEvent::TOUCH_BEGIN, 1, 0, 0);
    auto touch = touches->getByID(1);
    touches->destroy();
    EXPECT_FALSE(touches->list);
    EXPECT_FALSE(touch->input);
    EXPECT_FALSE(touch->justPressedPosition);
    sendTouch(TouchEvent::TOUCH_BEGIN, 2, 0, 0);
    sendTouch(TouchEvent::TOUCH_MOVE, 1, 0, 0);
    sendTouch(TouchEvent::TOUCH_END, 1, 0, 0);
    touches->update();
    touches->reset();
    EXPECT_EQ(touches->getByID(2), nullptr);
    EXPECT_EQ(touches->getFirst(), nullptr);
    EXPECT_TRUE(touches->justStarted()->empty());
    // The touch has lost its input, so it reads as not pressed, and its ID falls back to 0.
    EXPECT_FALSE(touch->get_pressed());
    EXPECT_EQ(touch->get_touchPointID(), 0);
}
}  // namespace
