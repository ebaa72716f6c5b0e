// The tooltip manager driven step by step with a hand-set clock: hover delays,
// leaving, sticky and disabled entries, flipping at the screen edges,
// registering again, removing, following a moving widget.
#include <gtest/gtest.h>

#include <vector>

#include "PixAnimationController.h"
#include "PixObject.h"
#include "PixUIGroup.h"
#include "PixUIText.h"
#include "PixUITooltipManager.h"
#include "TooltipTestSupport.h"

namespace {

using tooltiptest::TestButton;
using tooltiptest::TooltipTest;

// The tests share one fixture that builds a manager on a fixed 1280 by 720 screen and lets time
// pass only through step(). Each step runs the manager's update with 0.05 s and then settles the
// buttons listed in the fixture, so a button has to come from button(), or be added to that list,
// for its input to move on. stepsUntilShown() puts the pointer on a button and counts steps until
// the manager reports a visible tooltip, which lets timing be checked as whole numbers. After that
// the tests read the manager's entries, its current index and the tooltip sprite directly.
class PixUITooltipManagerTest : public TooltipTest {
protected:
    static constexpr double STEP = 0.05;
    int savedWidth = 0, savedHeight = 0;
    PixUITooltipManager::Ptr manager;
    std::vector<TestButton::Ptr> buttons;

    void SetUp() override {
        TooltipTest::SetUp();
        // The screen size is global, so it is saved before being overwritten and put back in
        // TearDown(). The manager is made only after the new size is set.
        savedWidth = PixG::width;
        savedHeight = PixG::height;
        PixG::width = 1280;
        PixG::height = 720;
        manager = make<PixUITooltipManager>(nullptr, nullptr);
    }
    void TearDown() override {
        // The factory is static and one test installs a lambda that captures its own local
        // variables by reference. Leaving it set would let a later test call it after those locals
        // are gone.
        PixUITooltipManager::hitAreaFactory = nullptr;
        PixG::width = savedWidth;
        PixG::height = savedHeight;
        TooltipTest::TearDown();
    }

    // The default position lies well inside the screen, so tests that don't care about the edges
    // don't trigger a flip.
    TestButton::Ptr button(double x = 600, double y = 300) {
        auto b = make<TestButton>(x, y);
        buttons.push_back(b);
        return b;
    }
    // An unset delay is passed on as unset, so the manager has to deal with it when the entry is
    // added.
    static TooltipData::Ptr data(const std::string& title = "Title", std::optional<double> delay = std::nullopt) {
        auto d = std::make_shared<TooltipData>();
        d->title = title;
        d->body = "Body";
        d->delay = delay;
        return d;
    }
    // One engine step: the manager's update, then the buttons' inputs move on.
    void step(int times = 1) {
        for (int i = 0; i < times; i++) {
            // The update comes first so that the manager sees the input just as the test left it;
            // settling first would move that input on before it was read.
            manager->update(STEP);
            for (auto& b : buttons) b->settle();
        }
    }
    // Steps with the pointer resting on the button until its tooltip shows; the step it showed in.
    int stepsUntilShown(const TestButton::Ptr& b, int limit = 60) {
        // The hover stays on when this returns, shown or not. A test that wants the tooltip to go
        // away has to call hover(false) itself.
        b->hover(true);
        // Counting starts at 1, so a result of 3 means 0.15 s have passed. The default limit of 60
        // steps covers 3 s, and -1 reports that nothing showed in that time.
        for (int n = 1; n <= limit; n++) {
            step();
            if (manager->isVisible()) return n;
        }
        return -1;
    }
};

TEST_F(PixUITooltipManagerTest, ANewManagerHoldsCopiesOfTheTooltipsAnchorAndStyle) {
    EXPECT_EQ(manager->current, -1);
    EXPECT_EQ(manager->delay, 0.1);
    ASSERT_TRUE(manager->tooltip);
    // Comparing the pointers checks identity: the manager must own separate objects, because a
    // flip at a screen edge rewrites its default anchor.
    EXPECT_NE(manager->defaultAnchor, manager->tooltip->anchor);
    EXPECT_EQ(manager->defaultAnchor->x->side, "left");
    EXPECT_EQ(manager->defaultAnchor->x->flush, "right");
    EXPECT_NE(manager->defaultStyle, manager->tooltip->style);
    EXPECT_EQ(manager->defaultStyle->borderSize, 1.0);
    EXPECT_NE(manager->defaultStyle->titleFormat, manager->tooltip->style->titleFormat);
}

TEST_F(PixUITooltipManagerTest, ATooltipShowsInTheFirstStepPastItsDelay) {
    // Steps of 0.05 s: the default 0.1 s is reached, not passed, in the second step.
    struct Case {
        std::optional<double> own;
        // With no own delay the count goes 0.05, 0.10, 0.15 and first passes 0.1 in step 3. An own
        // delay of 0.05 is equalled in step 1 and passed in step 2. Both 2 and -1 are expected to
        // give the same step as the default, so a longer own delay does not postpone the tooltip.
        int step;
    } cases[] = {{std::nullopt, 3}, {0.05, 2}, {2, 3}, {-1, 3}};
    for (const Case& c : cases) {
        // A missing delay is traced as -99, since -1 is itself one of the cases.
        SCOPED_TRACE(c.own.value_or(-99));
        // Emptying the manager makes the next entry index 0 again, which the check on current
        // relies on, and dropping the old buttons keeps them out of later steps.
        manager->clear();
        buttons.clear();
        auto b = button();
        manager->add(b, data("Title", c.own));
        EXPECT_EQ(stepsUntilShown(b), c.step);
        EXPECT_EQ(manager->current, 0);
        EXPECT_TRUE(manager->tooltip->visible);
        EXPECT_EQ(manager->tooltip->_titleText->text, "Title");
    }
}

TEST_F(PixUITooltipManagerTest, AMissingDelayAndMovingAreFilledWhenAnEntryIsMade) {
    auto d = data();
    manager->add(button(), d);
    // The values are written into the caller's own record, not into a copy: d is still the test's
    // pointer. The -1 stands for no delay of its own, which the timing test shows to behave like
    // the default.
    EXPECT_EQ(d->delay, -1.0);
    EXPECT_TRUE(d->moving.isBool());
    EXPECT_FALSE(d->moving.asBool());
}

TEST_F(PixUITooltipManagerTest, LeavingHidesInTheSameStepUnlessTheEntryIsSticky) {
    auto plain = button(600, 300);
    auto sticky = button(600, 500);
    manager->add(plain, data("plain"));
    manager->add(sticky, data("sticky"));
    manager->stickyTooltipFor(sticky);

    ASSERT_EQ(stepsUntilShown(plain), 3);
    plain->hover(false);
    // One step is enough, as leaving has no delay of its own.
    step();
    EXPECT_FALSE(manager->isVisible());
    EXPECT_FALSE(manager->tooltip->visible);
    // The count starts over on leaving, so the next hover has to wait the full delay again.
    EXPECT_EQ(manager->list[0]->count, 0);

    ASSERT_EQ(stepsUntilShown(sticky), 3);
    // The count is remembered to show that a sticky entry is frozen once the pointer leaves: three
    // more steps neither reset it nor add to it.
    const double rested = manager->list[1]->count;
    sticky->hover(false);
    step(3);
    EXPECT_EQ(manager->current, 1);
    EXPECT_TRUE(manager->tooltip->visible);
    EXPECT_EQ(manager->list[1]->count, rested);
    // Leaving does not take a sticky tooltip down, so it is hidden explicitly here.
    manager->hideCurrent();
    EXPECT_FALSE(manager->isVisible());
}

TEST_F(PixUITooltipManagerTest, DisabledOrInvisibleButtonsNeverShow) {
    auto b = button();
    manager->add(b, data());
    ASSERT_EQ(stepsUntilShown(b), 3);
    // The result tells whether an entry was found: true for this registered button, false for the
    // unknown one at the end of the test.
    EXPECT_TRUE(manager->enableTooltipFor(b, false));
    step();
    EXPECT_FALSE(manager->isVisible());
    // The pointer still rests on the button for these 20 steps, a full second against a delay of
    // 0.1 s, yet nothing may be counted.
    step(20);
    EXPECT_FALSE(manager->isVisible());
    EXPECT_EQ(manager->list[0]->count, 0);
    manager->enableTooltipFor(b, true);
    // Because the count stayed at 0 while disabled, enabling needs the same three steps as a fresh
    // hover.
    step(3);
    EXPECT_TRUE(manager->isVisible());

    auto hidden = button(600, 500);
    manager->clear();
    manager->add(hidden, data());
    hidden->set_visible(false);
    // Thirty steps are 1.5 s, far past the delay, so -1 means the invisible button is ignored and
    // not merely late.
    EXPECT_EQ(stepsUntilShown(hidden, 30), -1);
    EXPECT_FALSE(manager->enableTooltipFor(make<TestButton>(), true));
}

TEST_F(PixUITooltipManagerTest, ATooltipLeavingTheScreenIsFlippedAndTheFlipStays) {
    // Left of a widget at the left edge: it would start left of the screen.
    auto nearLeft = button(10, 300);
    manager->add(nearLeft, data());
    ASSERT_EQ(stepsUntilShown(nearLeft), 3);
    auto& tip = *manager->tooltip;
    // With the arrow hidden the box itself touches the widget, so its left edge equals the
    // widget's right edge.
    EXPECT_EQ(tip._bkg->x, nearLeft->x + nearLeft->width);
    // The flip is made in the manager's shared default anchor, not just for this one showing.
    // Entries without an anchor of their own start from the flipped side from now on.
    EXPECT_EQ(manager->defaultAnchor->x->side, "right");
    EXPECT_EQ(manager->defaultAnchor->x->flush, "left");
    // The second layout uses the manager's arrow switch, off by default.
    EXPECT_FALSE(tip._arrow->visible);
    nearLeft->hover(false);
    step();

    // The flipped default now puts the box right of the widget; at the right
    // edge that crosses the screen and flips it back.
    auto nearRight = button(1250, 300);
    manager->add(nearRight, data());
    ASSERT_EQ(stepsUntilShown(nearRight), 3);
    // The box (its arrow hidden) ends at the widget's left edge.
    EXPECT_EQ(tip._bkg->x + tip._bkg->width, nearRight->x);
    // Two flips bring the default back to the sides it had in a new manager.
    EXPECT_EQ(manager->defaultAnchor->x->side, "left");
    EXPECT_EQ(manager->defaultAnchor->x->flush, "right");
}

TEST_F(PixUITooltipManagerTest, AFlippedTooltipWithTheArrowOnPointsAtTheWidget) {
    manager->set_showTooltipArrow(true);
    auto nearLeft = button(10, 300);
    manager->add(nearLeft, data());
    ASSERT_EQ(stepsUntilShown(nearLeft), 3);
    auto& tip = *manager->tooltip;
    EXPECT_TRUE(tip._arrow->visible);
    // The arrow is named after the way it points: the box now stands right of the widget, so the
    // arrow looks left.
    EXPECT_EQ(tip._arrow->animation->get_name(), "left");
    // With the arrow on, it is the arrow and not the box that meets the widget's edge.
    EXPECT_EQ(tip._arrow->x, nearLeft->x + nearLeft->width);
    // Switching the arrow off acts on the tooltip already on screen, with no step in between, and
    // has to hide the outline along with it.
    manager->set_showTooltipArrow(false);
    EXPECT_FALSE(tip._arrow->visible);
    EXPECT_FALSE(tip._arrowBkg->visible);
}

TEST_F(PixUITooltipManagerTest, AFlippedTooltipWithoutTheArrowTouchesItsWidget) {
    struct Case {
        const char* name;
        double x;
        Anchor::Ptr anchor;  // null: the manager's default, left of the widget
        bool boxOnTheRight;
    };
    const Case cases[] = {
        {"left edge, flipped to the right", 10, nullptr, true},
        {"right edge, flipped to the left", 1250, std::make_shared<Anchor>(0, 0, "right", "top", "left", "top"), false},
    };
    for (const Case& c : cases) {
        // Each case needs a new manager, since a flip stays in the default anchor and would change
        // where the next case starts.
        manager = make<PixUITooltipManager>(nullptr, nullptr);
        auto widget = button(c.x, 300);
        auto d = data();
        // A null anchor leaves the entry on the manager's default; the second case brings its own
        // so that it starts on the right and has to flip left.
        d->anchor = c.anchor;
        manager->add(widget, d);
        ASSERT_EQ(stepsUntilShown(widget), 3) << c.name;
        auto& tip = *manager->tooltip;
        auto& box = *tip._bkg;
        EXPECT_FALSE(tip._arrow->visible) << c.name;
        if (c.boxOnTheRight)
            EXPECT_EQ(box.x, widget->x + widget->width) << c.name;
        else
            EXPECT_EQ(box.x + box.width, widget->x) << c.name;
        // Touching the widget is not enough: the whole tooltip must also lie between 0 and the
        // screen width after the flip.
        EXPECT_GE(tip.x, 0) << c.name;
        EXPECT_LE(tip.x + tip.get_width(), PixG::width) << c.name;
        widget->hover(false);
        step();
    }
}

TEST_F(PixUITooltipManagerTest, RegisteringAgainReplacesTheDataOfTheOneEntry) {
    auto b = button();
    manager->add(b, data("first"));
    b->hover(true);
    step();
    // One step makes the count positive first, so that the 0 found after the second add proves a
    // reset and not just an untouched entry.
    ASSERT_GT(manager->list[0]->count, 0);
    auto second = data("second");
    manager->add(b, second);
    ASSERT_EQ(manager->list.size(), 1u);
    EXPECT_EQ(manager->list[0]->data, second);
    EXPECT_EQ(manager->list[0]->count, 0);
    // A replaced record is stored as it is.
    EXPECT_FALSE(second->delay);
    EXPECT_EQ(manager->findThing(b), 0);
    EXPECT_EQ(manager->findBtn(b.get()), 0);
    // A button's entry has no watched object, so searching by object finds nothing although the
    // search by button gives index 0.
    EXPECT_EQ(manager->findObj(b), -1);
}

TEST_F(PixUITooltipManagerTest, APlainObjectIsWatchedThroughOneHitAreaButton) {
    auto thing = make<PixObject>(100, 200, 30, 40);
    manager->add(thing, data());
    // With no factory installed there is nothing to make a hit area from, so adding a plain object
    // leaves the list empty.
    EXPECT_TRUE(manager->list.empty());

    int made = 0;
    // The factory also puts its button into the fixture's list, so step() settles it like the
    // others, and counts its calls to show that one object gets one button.
    PixUITooltipManager::hitAreaFactory = [&](double w, double h) {
        made++;
        auto b = make<TestButton>(0, 0, static_cast<int>(w), static_cast<int>(h));
        buttons.push_back(b);
        return std::static_pointer_cast<IPixUIButton>(b);
    };
    thing->scrollFactor->set(0.5, 0);
    manager->add(thing, data("first"));
    ASSERT_EQ(manager->list.size(), 1u);
    ASSERT_EQ(made, 1);
    // This refers into the vector and holds only while no further button is added, which the later
    // check that made is still 1 also covers.
    const auto& hitArea = buttons.back();
    EXPECT_EQ(manager->list[0]->obj, thing);
    EXPECT_EQ(manager->list[0]->btn.get(), static_cast<IPixUIButton*>(hitArea.get()));
    EXPECT_EQ(hitArea->x, 100);
    EXPECT_EQ(hitArea->y, 200);
    EXPECT_EQ(hitArea->width, 30);
    EXPECT_EQ(hitArea->scrollFactor->x, 0.5);

    // Adding the object again must move the existing hit area to the new place, with no step in
    // between.
    thing->set_x(150);
    auto second = data("second");
    manager->add(thing, second);
    EXPECT_EQ(made, 1);
    ASSERT_EQ(manager->list.size(), 1u);
    EXPECT_EQ(manager->list[0]->data, second);
    EXPECT_EQ(hitArea->x, 150);
    EXPECT_EQ(manager->findThing(thing), 0);
    // The object and its button are different things.
    EXPECT_EQ(manager->findObj(hitArea), -1);

    // The button follows the object and its visibility every step.
    thing->set_y(260);
    thing->set_visible(false);
    step();
    EXPECT_EQ(hitArea->y, 260);
    EXPECT_FALSE(hitArea->visible);
}

TEST_F(PixUITooltipManagerTest, RemovingShiftsTheLaterEntriesAndKeepsTheShownOne) {
    auto a = button(600, 100);
    auto b = button(600, 300);
    auto c = button(600, 500);
    manager->add(a, data("a"));
    manager->add(b, data("b"));
    manager->add(c, data("c"));

    ASSERT_EQ(stepsUntilShown(b), 3);
    ASSERT_EQ(manager->current, 1);
    // The shown entry is index 1, so removing it hides the tooltip at once, and c moves from index
    // 2 to 1.
    manager->remove(b);
    EXPECT_FALSE(manager->isVisible());
    EXPECT_FALSE(manager->tooltip->visible);
    ASSERT_EQ(manager->list.size(), 2u);
    EXPECT_EQ(manager->findThing(c), 1);

    // Removing an entry before the shown one leaves the shown one current.
    ASSERT_EQ(stepsUntilShown(c), 3);
    ASSERT_EQ(manager->current, 1);
    manager->remove(a);
    // Taking out index 0 moves c from 1 to 0, and current has to move with it or it would point
    // past the end of the list.
    EXPECT_EQ(manager->current, 0);
    EXPECT_EQ(manager->findThing(c), 0);
    // Leaving still hides the tooltip, which shows that the shifted index really leads to c's
    // entry.
    c->hover(false);
    step();
    EXPECT_FALSE(manager->isVisible());

    // Removing something that was never added changes nothing; only c is left.
    manager->remove(make<TestButton>());
    EXPECT_EQ(manager->list.size(), 1u);
}

TEST_F(PixUITooltipManagerTest, ClearingHidesTheShownTooltip) {
    auto b = button();
    auto d = data();
    // The record gets an anchor so that its clearing can be seen through d, which the test still
    // holds.
    d->anchor = std::make_shared<Anchor>(0, 0, "left", "top", "right", "top");
    manager->add(b, d);
    ASSERT_EQ(stepsUntilShown(b), 3);
    manager->clear();
    EXPECT_TRUE(manager->list.empty());
    EXPECT_FALSE(manager->isVisible());
    EXPECT_FALSE(manager->tooltip->visible);
    // Entry destruction clears the record's anchor and style.
    EXPECT_EQ(d->anchor, nullptr);
    EXPECT_EQ(d->style, nullptr);

    // A new first entry is shown afresh, not taken for the one that was shown.
    auto other = button(600, 500);
    manager->add(other, data("other"));
    // This entry also gets index 0, so a current index left over from the cleared list would match
    // it by accident. Three steps and the new title show that it was started from nothing.
    ASSERT_EQ(stepsUntilShown(other), 3);
    EXPECT_EQ(manager->tooltip->_titleText->text, "other");
}

TEST_F(PixUITooltipManagerTest, AMovingEntryFollowsItsButton) {
    auto still = button(600, 100);
    auto moving = button(600, 400);
    manager->add(still, data());
    auto md = data();
    // The field can hold a number as well as a bool, and 1.5 counts as moving.
    md->moving = 1.5;
    manager->add(moving, md);

    ASSERT_EQ(stepsUntilShown(still), 3);
    const double x = manager->tooltip->x;
    still->set_x(650);
    step();
    // The entry's moving flag was filled in as false, so the tooltip stays where it was first
    // placed although the button went 50 pixels to the right.
    EXPECT_EQ(manager->tooltip->x, x);
    still->hover(false);
    step();

    ASSERT_EQ(stepsUntilShown(moving), 3);
    const double mx = manager->tooltip->x, my = manager->tooltip->y;
    moving->set_x(630);
    moving->set_y(390);
    step();
    // The tooltip shifts by exactly what the button moved, 600 to 630 and 400 to 390, within a
    // single step.
    EXPECT_EQ(manager->tooltip->x, mx + 30);
    EXPECT_EQ(manager->tooltip->y, my - 10);
}

TEST_F(PixUITooltipManagerTest, TheShownTooltipBelongsToItsButtonAndTheGroupsAroundIt) {
    auto b = button();
    auto group = make<PixUIGroup>();
    auto inner = make<PixUIGroup>();
    inner->add(b);
    // The button sits two groups deep, so finding it from the outer group takes a search through
    // the nested one.
    group->add(inner);
    manager->add(b, data());
    // Before anything is shown the answer is false even for the entry's own button.
    EXPECT_FALSE(manager->doesCurrentTooltipBelongTo(b));
    ASSERT_EQ(stepsUntilShown(b), 3);
    EXPECT_TRUE(manager->doesCurrentTooltipBelongTo(b));
    EXPECT_TRUE(manager->doesCurrentTooltipBelongTo(group));
    // Passing false leaves out that search, so the outer group no longer counts as an owner.
    EXPECT_FALSE(manager->doesCurrentTooltipBelongTo(group, false));
    EXPECT_FALSE(manager->doesCurrentTooltipBelongTo(make<PixUIGroup>()));
}

TEST_F(PixUITooltipManagerTest, ShowingForAThingPlacesItAfresh) {
    auto b = button();
    manager->add(b, data());
    // There is no hover and no step here: the call shows the tooltip at once and skips the delay.
    manager->showTooltipFor(b);
    EXPECT_EQ(manager->current, 0);
    EXPECT_TRUE(manager->tooltip->visible);
    manager->showTooltipFor(b, false);
    EXPECT_FALSE(manager->isVisible());
    // A thing without an entry leaves the tooltip hidden.
    manager->showTooltipFor(make<TestButton>());
    EXPECT_FALSE(manager->isVisible());
}

TEST_F(PixUITooltipManagerTest, DestroyClearsEveryEntrysRecord) {
    auto d = data();
    d->anchor = std::make_shared<Anchor>(0, 0, "left", "top", "right", "top");
    manager->add(button(), d);
    // The record outlives the manager because the test shares it, so d shows that destroying
    // cleared the entry's anchor and did not just drop the entry.
    manager->destroy();
    EXPECT_TRUE(manager->list.empty());
    EXPECT_EQ(manager->tooltip, nullptr);
    EXPECT_EQ(manager->defaultAnchor, nullptr);
    EXPECT_EQ(d->anchor, nullptr);
}

}  // namespace
