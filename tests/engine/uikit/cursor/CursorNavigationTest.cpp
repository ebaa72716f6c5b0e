// Moving the cursor: steps along a row with and without wrapping, the
// nearest row above or below, invisible widgets skipped, several lists,
// swallowed inputs, and putting the cursor on a widget or a point.
#include <gtest/gtest.h>

#include "CursorTestSupport.h"

namespace cursortest {
namespace {

// Feeds steps straight into the cursor with _doInput, whose arguments are the horizontal and
// vertical direction, and checks which widget becomes current and what is reported. A horizontal
// step follows the sorted order, while a vertical one looks for a row by position, and both may go
// on into a neighbouring list. The recorder given to the constructor collects event names and
// their widgets, so the tests can tell a step that was refused from one that was never taken. The
// last tests move the cursor without steps, which sends no events.
class CursorNavigationTest : public CursorTest {
protected:
    std::shared_ptr<PixUICursor> cursor;
    void SetUp() override {
        CursorTest::SetUp();
        cursor = make<PixUICursor>(recorder());
    }
    // Adds to the current list, which is sorted at once, so locations in these tests follow
    // position and not the order of the calls.
    std::shared_ptr<PointWidget> add(double x, double y, double w = 20, double h = 10) {
        auto p = widget(x, y, w, h);
        cursor->addWidget(p);
        return p;
    }
    // Wraps the widget through the same base type as the recorded events, so that object() can be
    // compared on both sides.
    static Dynamic as(const std::shared_ptr<PointWidget>& w) { return Dynamic(std::static_pointer_cast<PixReflectable>(w)); }
    // Gives null when no widget is current.
    std::shared_ptr<PixObject> current() const {
        return std::dynamic_pointer_cast<PixObject>(cursor->getCurrentWidget());
    }
};

TEST_F(CursorNavigationTest, RightFromTheLastWidgetWrapsUnlessWrapIsOff) {
    auto first = add(0, 0);
    add(100, 0);
    auto third = add(200, 0);
    cursor->set_location(2);
    // From location 2 the step would reach 3, past the last of three widgets, so it wraps to 0.
    cursor->_doInput(1, 0);
    EXPECT_EQ(cursor->location, 0);
    ASSERT_EQ(events, std::vector<std::string>{"cursor_jump"});
    EXPECT_EQ(eventWidgets[0].object(), as(first).object());
    cursor->_doInput(-1, 0);
    EXPECT_EQ(cursor->location, 2);

    cursor->wrap = false;
    clearRecords();
    cursor->_doInput(1, 0);
    EXPECT_EQ(cursor->location, 2);
    // The refused step is still reported, carrying the widget the cursor stayed on.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(eventWidgets[0].object(), as(third).object());
}

TEST_F(CursorNavigationTest, DownPicksTheNearestRowThenTheSmallerHorizontalDistance) {
    auto top = add(0, 0);
    auto middle = add(0, 50);
    add(300, 50);
    auto bottom = add(0, 100);
    cursor->jumpTo(middle);
    cursor->_doInput(0, 1);
    EXPECT_EQ(current(), bottom);
    cursor->jumpTo(top);
    // The row at 50 offers widgets at x 0 and x 300; the first is straight below, so its distance
    // is 0 against 300.
    cursor->_doInput(0, 1);
    EXPECT_EQ(current(), middle);
    cursor->_doInput(0, -1);
    EXPECT_EQ(current(), top);
}

TEST_F(CursorNavigationTest, DownFromTheBottomRowWrapsToTheTopRow) {
    auto topLeft = add(0, 0);
    add(200, 0);
    add(100, 50);
    auto bottom = add(10, 100);
    cursor->jumpTo(bottom);
    // No row lies below 100, so the search wraps to the row at 0. From x 10 the distances are 10
    // and 190, which picks the left widget.
    cursor->_doInput(0, 1);
    EXPECT_EQ(current(), topLeft);
    cursor->_doInput(0, -1);
    EXPECT_EQ(current(), bottom);  // up from the top wraps to the bottom row

    cursor->wrap = false;
    clearRecords();
    cursor->_doInput(0, 1);
    EXPECT_EQ(current(), bottom);
    ASSERT_EQ(events, std::vector<std::string>{"cursor_jump"});
    // A vertical step that finds no row reports a null widget, unlike a refused horizontal step,
    // which names the current one.
    EXPECT_TRUE(eventWidgets[0].isNull());
}

TEST_F(CursorNavigationTest, InvisibleWidgetsAreSkippedWithOneEvent) {
    add(0, 0);
    auto hidden = add(100, 0);
    auto visible = add(200, 0);
    cursor->set_location(0);
    // Hidden only after it was added, so it keeps its place between the other two and really has
    // to be stepped over.
    hidden->set_visible(false);
    cursor->_doInput(1, 0);
    EXPECT_EQ(current(), visible);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(CursorNavigationTest, EveryWidgetInvisibleEndsWhereTheLastRetryReached) {
    auto a = add(0, 0), b = add(100, 0);
    cursor->set_location(0);
    a->set_visible(false);
    b->set_visible(false);
    cursor->_doInput(1, 0);
    // With no visible widget the search has to give up by itself. Only a valid index is required
    // here, not a particular one.
    EXPECT_GE(cursor->location, 0);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(CursorNavigationTest, StepsCrossListsSideBySide) {
    auto l1 = widget(0, 0), l2 = widget(50, 0), r1 = widget(400, 0), r2 = widget(450, 0);
    cursor->addWidgetList({l1, l2});
    cursor->addWidgetList({r1, r2});
    cursor->jumpTo(l2);
    // l2 is the last widget of its list, so the step goes on to the first widget of the list at
    // its right.
    cursor->_doInput(1, 0);
    EXPECT_EQ(cursor->listIndex, 1);
    EXPECT_EQ(current(), r1);
    cursor->_doInput(-1, 0);
    EXPECT_EQ(cursor->listIndex, 0);
    EXPECT_EQ(current(), l2);

    cursor->wrap = false;
    // Without wrapping the cursor stays inside its list, even though another list lies in that
    // direction.
    cursor->_doInput(1, 0);
    EXPECT_EQ(current(), l2);
    cursor->jumpTo(r1);
    cursor->_doInput(-1, 0);
    EXPECT_EQ(current(), r1);
}

TEST_F(CursorNavigationTest, UpIntoAListLandsOnItsLastWidget) {
    auto a1 = widget(0, 0), a2 = widget(50, 0), b1 = widget(0, 300);
    cursor->addWidgetList({a1, a2});
    cursor->addWidgetList({b1});
    cursor->jumpTo(b1);
    cursor->_doInput(0, -1);
    // Entering from below takes the last widget in sorted order, a2 at x 50, although a1 lies
    // straight above.
    EXPECT_EQ(current(), a2);
    cursor->_doInput(0, 1);
    EXPECT_EQ(current(), b1);
}

TEST_F(CursorNavigationTest, IgnoreNextInputSwallowsOneStep) {
    add(0, 0);
    add(100, 0);
    cursor->set_location(0);
    // The flag covers a single input: the swallowed step clears it, moves nothing and reports
    // nothing.
    cursor->ignoreNextInput = true;
    cursor->_doInput(1, 0);
    EXPECT_EQ(cursor->location, 0);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(cursor->ignoreNextInput);
    cursor->_doInput(1, 0);
    EXPECT_EQ(cursor->location, 1);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(CursorNavigationTest, VerticalStepWithoutACurrentWidgetStays) {
    add(0, 0);
    add(0, 100);
    for (int start : {-1, -4}) {
        // Writes the field directly, so the setter's own handling of negative values plays no
        // part.
        cursor->location = start;
        cursor->_doInput(0, 1);
        EXPECT_EQ(cursor->location, start);
    }
    // Past the end after a removal.
    cursor->set_location(1);
    // Clearing leaves the location at 1 while the list is empty, so the vertical step must check
    // the index before using it.
    cursor->clearWidgets();
    cursor->_doInput(0, -1);
    EXPECT_EQ(cursor->location, 1);
}

TEST_F(CursorNavigationTest, FindVisibleLocation) {
    auto a = add(0, 0), b = add(100, 0), c = add(200, 0);
    a->set_visible(false);
    b->set_visible(false);
    cursor->findVisibleLocation(0);
    EXPECT_EQ(current(), c);
    c->set_visible(false);
    cursor->findVisibleLocation(0);
    EXPECT_EQ(cursor->location, -1);
    EXPECT_FALSE(cursor->visible);
    // Backwards from the last one, wrapping once.
    b->set_visible(true);
    // Backwards from 0 the search wraps to 2, which is hidden, and then reaches b at 1.
    cursor->findVisibleLocation(0, false);
    EXPECT_EQ(current(), b);
    EXPECT_TRUE(events.empty());
}

TEST_F(CursorNavigationTest, FindVisibleLocationStopsAtOnceForAnyNegativeLocation) {
    add(0, 0);
    add(100, 0);
    for (bool forward : {true, false})
        for (int start : {-1, -2, -40}) {
            // Puts the cursor back on a visible widget first, so each check sees the effect of its
            // own negative start and not of the previous one.
            cursor->findVisibleLocation(0);
            ASSERT_EQ(cursor->location, 0);
            cursor->findVisibleLocation(start, forward);
            EXPECT_EQ(cursor->location, start) << start << (forward ? " forward" : " backward");
            EXPECT_FALSE(cursor->visible) << start << (forward ? " forward" : " backward");
        }
    EXPECT_TRUE(events.empty());
}

TEST_F(CursorNavigationTest, JumpToXYTakesTheNearestCentreWithInclusiveEdges) {
    auto big = add(0, 0, 100, 100), small = add(60, 60, 40, 40);
    auto hidden = add(300, 0, 50, 50);
    hidden->set_visible(false);
    // Both widgets contain the point. Its distance to the small one's centre at (80, 80) is about
    // 14, and to the big one's at (50, 50) about 28.
    EXPECT_TRUE(cursor->jumpToXY(70, 70));
    EXPECT_EQ(current(), small);
    EXPECT_TRUE(cursor->jumpToXY(20, 20));
    EXPECT_EQ(current(), big);
    EXPECT_TRUE(cursor->jumpToXY(100, 70));  // on the right edge of both
    EXPECT_EQ(current(), small);
    // The point lies inside the hidden widget, which does not count, and a miss leaves the current
    // widget as it was.
    EXPECT_FALSE(cursor->jumpToXY(320, 20));
    EXPECT_EQ(current(), small);
    EXPECT_FALSE(cursor->jumpToXY(101, 70));
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace cursortest
