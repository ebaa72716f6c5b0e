// The cursor's image, widget lists, sorting, setters and placement beside
// the current widget, with the flips at the screen edges.
#include <gtest/gtest.h>

#include "CursorTestSupport.h"
#include "PixGraphic.h"
#include "PixMouse.h"
#include "PixUI.h"
#include "PixUIGroup.h"
#include "PixUIMouse.h"

namespace cursortest {
namespace {

// Checks how the cursor stores its widgets and where it places itself, by calling its setters
// directly without running frames. Widgets are kept in lists, one of which is current, and adding
// to a list sorts it, so a location is an index into the sorted order and not the order of the
// calls. Setting a location then makes the cursor visible, anchors it beside the widget and flips
// it near the screen edges. The later tests remove widgets again, one at a time, by layout or by
// destroying the cursor.
class CursorListTest : public CursorTest {
protected:
    std::shared_ptr<PixUICursor> cursor;
    void SetUp() override {
        CursorTest::SetUp();
        cursor = make<PixUICursor>(recorder());
    }
    // Reads the positions in stored order, so a sort can be checked by coordinates instead of by
    // pointers.
    std::vector<std::pair<double, double>> order() const {
        std::vector<std::pair<double, double>> out;
        for (const auto& w : *cursor->_widgets) {
            auto s = std::dynamic_pointer_cast<PixObject>(w);
            out.push_back({s->x, s->y});
        }
        return out;
    }
};

TEST_F(CursorListTest, FingerImageFollowsTheGameHeight) {
    EXPECT_EQ(cursor->_originalKey, "pix/pix-ui/img/finger_big.png");
    EXPECT_GT(cursor->get_width(), 0);
    // The image is chosen in the constructor, so the height must change before the next cursor is
    // made; the existing one keeps its big finger.
    PixG::height = 399;
    auto small = make<PixUICursor>();
    EXPECT_EQ(small->_originalKey, "pix/pix-ui/img/finger_small.png");
    EXPECT_LT(small->get_width(), cursor->get_width());
    PixG::height = 720;
    // At a height of 720 the default would be the big finger, so getting the small one proves that
    // the given path wins.
    EXPECT_EQ(make<PixUICursor>(nullptr, PixUICursor::INPUT_KEYS, PixUICursor::KEYS_TAB,
                                std::string("pix/pix-ui/img/finger_small.png"))
                  ->_originalKey,
              "pix/pix-ui/img/finger_small.png");
}

TEST_F(CursorListTest, ConstructionDefaultsAndOneSharedMouse) {
    EXPECT_EQ(cursor->location, -1);
    EXPECT_EQ(cursor->listIndex, 0);
    EXPECT_TRUE(cursor->wrap);
    EXPECT_TRUE(cursor->dispatchEvents);
    EXPECT_EQ(cursor->inputMethod, PixUICursor::INPUT_KEYS);
    EXPECT_EQ(cursor->gamepadAutoConnect, GamepadAutoConnectPreference::FirstActive());
    ASSERT_EQ(cursor->_lists.size(), 1u);
    // Both are the same vector, not copies, so a widget added through the current list also
    // appears in the stored entry.
    EXPECT_EQ(cursor->_widgets, cursor->_lists[0].widgets);
    EXPECT_EQ(cursor->scrollFactor->x, 0);
    EXPECT_EQ(cursor->anchor->x->offset, -2);
    ASSERT_TRUE(cursor->_newMouse);
    EXPECT_EQ(std::static_pointer_cast<PixMouse>(cursor->_newMouse), PixG::mouse);
    auto second = make<PixUICursor>();
    // A second cursor finds the mouse already installed and shares it instead of putting in
    // another.
    EXPECT_EQ(second->_newMouse, cursor->_newMouse);
}

TEST_F(CursorListTest, WidgetsSortByRowThenColumnVisibleFirst) {
    auto hidden = widget(0, 0);
    // Hidden before it is added, because the sort happens on adding. By position alone (0, 0)
    // would come first.
    hidden->set_visible(false);
    for (auto w : {widget(10, 100), hidden, widget(200, 50), widget(5, 50)}) cursor->addWidget(w);
    using P = std::pair<double, double>;
    EXPECT_EQ(order(), (std::vector<P>{{5, 50}, {200, 50}, {10, 100}, {0, 0}}));
    // Anything that is neither pointable nor a group is left out.
    cursor->addWidget(make<PixUISprite>());
    EXPECT_EQ(cursor->_widgets->size(), 4u);
}

TEST_F(CursorListTest, GroupsAddTheirWidgetsNotThemselves) {
    auto group = make<PixUIGroup>();
    auto a = widget(50, 0), b = widget(0, 0);
    group->add(a);
    group->add(b);
    // The group is expanded into its members, which are sorted like any others: b at x 0 comes
    // before a at x 50.
    cursor->addWidget(group);
    ASSERT_EQ(cursor->_widgets->size(), 2u);
    EXPECT_EQ((*cursor->_widgets)[0], std::static_pointer_cast<IPixUIWidget>(b));
}

TEST_F(CursorListTest, LocationSetterClampsAboveOnly) {
    for (double x : {0.0, 100.0, 200.0}) cursor->addWidget(widget(x, 300));
    // With three widgets the highest location is 2, so 10 is cut down to it.
    EXPECT_EQ(cursor->set_location(10), 2);
    EXPECT_TRUE(cursor->visible);
    // Negative values are kept as given and mean that nothing is current, which also hides the
    // cursor.
    EXPECT_EQ(cursor->set_location(-5), -5);
    EXPECT_FALSE(cursor->visible);
    EXPECT_FALSE(cursor->getCurrentWidget());
}

TEST_F(CursorListTest, FirstListReusesTheConstructorsEntry) {
    auto lower = widget(10, 200), upper = widget(400, 20, 30, 40);
    cursor->addWidgetList({lower, widget(60, 250)});
    // The constructor's list is still empty, so the first list takes its place instead of leaving
    // an empty one in front.
    ASSERT_EQ(cursor->_lists.size(), 1u);
    EXPECT_EQ(cursor->_lists[0].x, 10);
    EXPECT_EQ(cursor->_lists[0].y, 200);
    // The bounds run from the left edge at 10 to the right edge of the second widget at 60 + 20 =
    // 80, which is 70. The height is 250 + 10 - 200 = 60.
    EXPECT_EQ(cursor->_lists[0].width, 70);
    EXPECT_EQ(cursor->_lists[0].height, 60);
    cursor->addWidgetList({upper});
    ASSERT_EQ(cursor->_lists.size(), 2u);
    // Ordered by the top of their bounds.
    EXPECT_EQ(cursor->_lists[0].y, 20);
    EXPECT_EQ(cursor->_lists[0].width, 30);
    EXPECT_EQ((*cursor->_lists[1].widgets)[0], std::static_pointer_cast<IPixUIWidget>(lower));
    // A list already held is not added again.
    cursor->addWidgetList(*cursor->_lists[1].widgets);
    EXPECT_EQ(cursor->_lists.size(), 2u);

    // Unlike the location, the list index is limited at both ends: 7 becomes 1 and -3 becomes 0.
    EXPECT_EQ(cursor->set_listIndex(7), 1);
    EXPECT_EQ(cursor->set_listIndex(-3), 0);
}

TEST_F(CursorListTest, SwitchingFromAnEmptyListHidesTheCursor) {
    cursor->addWidgetList({widget(0, 500)});
    cursor->addWidgetList({});
    ASSERT_EQ(cursor->_lists.size(), 2u);
    ASSERT_TRUE(cursor->_lists[0].widgets->empty());  // an empty list sits at the origin
    // The empty list has its top at 0 and sorts before the one at 500. Leaving it for index 1
    // gives no widget to carry over, so the location becomes -1.
    cursor->set_listIndex(0);
    cursor->set_listIndex(1);
    EXPECT_EQ(cursor->location, -1);
    EXPECT_FALSE(cursor->visible);
}

TEST_F(CursorListTest, PlacedLeftOfTheWidgetAndFlippedAtTheLeftEdge) {
    auto edge = widget(5, 300, 40, 20), ordinary = widget(300, 300, 40, 20);
    cursor->addWidget(edge);
    cursor->addWidget(ordinary);
    const double w = cursor->get_width(), h = cursor->get_height();
    cursor->set_location(1);
    // The anchor's offset of -2 leaves a gap of two pixels between the finger and the widget's
    // left edge.
    EXPECT_DOUBLE_EQ(cursor->x, 300 - 2 - w);
    // Vertically the finger is centred on the widget, whose middle is at 300 + 20 / 2 = 310.
    EXPECT_DOUBLE_EQ(cursor->y, 310 - h / 2);
    EXPECT_FALSE(cursor->flipX);
    cursor->set_location(0);
    // Left of x 5 the finger would leave the screen, so it goes to the right side with the same
    // gap: 5 + 40 + 2 = 47.
    EXPECT_DOUBLE_EQ(cursor->x, 5 + 40 + 2);
    EXPECT_TRUE(cursor->flipX);
    ASSERT_TRUE(cursor->_leftAnchor);
    // Going back must undo the flip, so the normal side is tried anew for each widget.
    cursor->set_location(1);
    EXPECT_DOUBLE_EQ(cursor->x, 300 - 2 - w);
    EXPECT_FALSE(cursor->flipX);
}

TEST_F(CursorListTest, PartlyOffScreenAtTheRightOrBottomIsMirrored) {
    // The finger ends past the right edge, and past the bottom edge.
    auto right = widget(1300, 300, 40, 20), bottom = widget(600, 712, 40, 8);
    cursor->addWidget(right);
    cursor->addWidget(bottom);
    cursor->jumpTo(right);
    // The finger ends at 1300 - 2 = 1298, past the screen width of 1280. It is mirrored where it
    // stands and not moved.
    EXPECT_GT(cursor->x + cursor->get_width(), 1280);
    EXPECT_TRUE(cursor->flipX);
    EXPECT_FALSE(cursor->flipY);
    cursor->jumpTo(bottom);
    EXPECT_GT(cursor->y + cursor->get_height(), 720);
    EXPECT_TRUE(cursor->flipY);
    // The flip from the previous widget is cleared, so the two axes do not add up over several
    // jumps.
    EXPECT_FALSE(cursor->flipX);
}

TEST_F(CursorListTest, CopiesTheWidgetsScrollFactor) {
    auto w = widget(100, 100);
    w->scrollFactor->set(0.5, 1);
    cursor->addWidget(w);
    cursor->set_location(0);
    // A new cursor has a scroll factor of 0; taking the widget's values keeps the two together
    // when the camera scrolls.
    EXPECT_EQ(cursor->scrollFactor->x, 0.5);
    EXPECT_EQ(cursor->scrollFactor->y, 1);
}

TEST_F(CursorListTest, RemoveAndClear) {
    auto a = widget(0, 0), b = widget(10, 0);
    cursor->addWidget(a);
    cursor->addWidget(b);
    EXPECT_TRUE(cursor->removeWidget(a));
    // The result tells whether the widget was found, so the second removal gives false and changes
    // nothing.
    EXPECT_FALSE(cursor->removeWidget(a));
    EXPECT_EQ(cursor->_widgets->size(), 1u);
    cursor->clearWidgets();
    EXPECT_TRUE(cursor->_widgets->empty());
    // Clearing empties the current list but keeps its entry, so widgets can be added again at
    // once.
    EXPECT_EQ(cursor->_lists.size(), 1u);
}

TEST_F(CursorListTest, ForgettingALayoutsWidgetsKeepsTheScreensOwnInTheirLists) {
    // The screen's own list and widget, then a layout's two lists, one of
    // them holding a group, and a member of the layout outside them.
    auto ownA = widget(0, 300), ownB = widget(50, 300), loose = widget(0, 400);
    cursor->addWidgetList(PixUICursor::WidgetList{ownA, ownB});
    auto ui = make<PixUI>();
    auto a = widget(0, 0), b = widget(0, 100), inGroup = widget(50, 100), member = widget(0, 200);
    auto group = make<PixUIGroup>();
    group->add(inGroup);
    ui->add(member);
    ui->cursorLists = std::vector<PixUICursor::WidgetList>{{a}, {b, group}};
    // The layout's first list is current: the layout's member and the
    // screen's loose widget go into it.
    cursor->addWidgetsFromUI(ui);
    cursor->addWidget(member);
    cursor->addWidget(loose);
    // The tops are 0 and 100 for the layout's lists and 300 for the screen's own, so they are held
    // in that order.
    ASSERT_EQ(cursor->_lists.size(), 3u);

    cursor->forgetWidgetsOf(ui);
    // The layout's lists are gone; the screen's list keeps its widgets, and
    // the widget it added to a layout's list as well.
    ASSERT_EQ(cursor->_lists.size(), 2u);
    // The first list held a, member and loose. The first two belong to the layout, so loose alone
    // remains and keeps the list alive.
    EXPECT_EQ(*cursor->_lists[0].widgets, (PixUICursor::WidgetList{loose}));
    EXPECT_EQ(*cursor->_lists[1].widgets, (PixUICursor::WidgetList{ownA, ownB}));
    EXPECT_EQ(cursor->listIndex, 0);
    EXPECT_EQ(cursor->getCurrentWidget(), nullptr);
    // Forgetting does not move the cursor to another widget; it leaves it hidden with nothing
    // current.
    EXPECT_FALSE(cursor->visible);

    // Nothing of its own left: one empty list, as a new cursor has.
    auto alone = make<PixUICursor>();
    alone->addWidgetsFromUI(ui);
    alone->forgetWidgetsOf(ui);
    ASSERT_EQ(alone->_lists.size(), 1u);
    EXPECT_TRUE(alone->_widgets->empty());
}

TEST_F(CursorListTest, DestroyEmptiesTheListsAndIsSafeTwice) {
    cursor->addWidget(widget(0, 0));
    // Holding the vector here keeps it alive after destroy, so the test can see that it was
    // emptied and not just let go.
    auto list = cursor->_lists[0].widgets;
    cursor->destroy();
    EXPECT_TRUE(list->empty());
    EXPECT_TRUE(cursor->_lists.empty());
    EXPECT_FALSE(cursor->_widgets);
    EXPECT_FALSE(cursor->keysClick);
    EXPECT_FALSE(cursor->anchor);
    // The lists, keys and anchor are gone by now, so the second call must not reach through them.
    cursor->destroy();
    // The mouse stays installed.
    EXPECT_TRUE(std::dynamic_pointer_cast<PixUIMouse>(PixG::mouse));
}

}  // namespace
}  // namespace cursortest
