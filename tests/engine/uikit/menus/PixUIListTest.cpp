// The widget list: its window, scroll index, arrows and their captions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenusTestSupport.h"
#include "PixUIButton.h"
#include "PixUIList.h"

using namespace menustest;

namespace {

// n members of 20 x 20.
std::vector<PixUIGroup::Sprite> boxes(int n) {
    // The members are also kept by the caller, so tests can inspect those that the list has
    // hidden.
    std::vector<PixUIGroup::Sprite> out;
    for (int i = 0; i < n; ++i) {
        auto s = make<PixSprite>();
        s->makeGraphic(20, 20);
        out.push_back(s);
    }
    return out;
}

bool shows(PixUIList &list, const PixUIList::Button &arrow) {
    // An arrow is shown by being a member of the list and hidden by being taken out, so membership
    // is tested and not its visible flag.
    return list.hasThis(std::dynamic_pointer_cast<PixSprite>(arrow));
}

std::string caption(const PixUIList::Button &arrow) {
    // The cast is not checked, so this works for arrows that are PixUIButtons, as the list's
    // default ones are.
    return std::dynamic_pointer_cast<PixUIButton>(arrow)->label->text;
}

class List : public MenuGameTest {};

}  // namespace

TEST_F(List, AnEmptyListAndAnUnlimitedWindow) {
    auto empty = make<PixUIList>();
    // With no members the count is -1 and not 0, and the next arrow must still stay away.
    EXPECT_EQ(empty->amountNext, -1);
    EXPECT_FALSE(shows(*empty, empty->prevButton));
    EXPECT_FALSE(shows(*empty, empty->nextButton));

    auto members = boxes(4);
    auto open = make<PixUIList>(10, 30, members);
    for (int i = 0; i < 4; ++i) {
        auto &s = static_cast<PixSprite &>(*members[size_t(i)]);
        EXPECT_TRUE(s.visible && s.active) << i;
        EXPECT_EQ(s.x, 10);
        EXPECT_EQ(s.y, 30 + 20 * i);
    }
    EXPECT_EQ(open->amountNext, 0);
    EXPECT_FALSE(shows(*open, open->prevButton));
    EXPECT_FALSE(shows(*open, open->nextButton));
    // No size was given, so the width reads 0. That means no limit here: the four members are
    // shown and none is left over.
    EXPECT_EQ(open->get_width(), 0);
    open->set_scrollIndex(-2);
    // The index is not held at zero from below. The count of previous members follows it to -2,
    // and a negative count must not bring up the arrow.
    EXPECT_EQ(open->amountPrevious, -2);
    EXPECT_FALSE(shows(*open, open->prevButton));
    empty->destroy();
    open->destroy();
}

TEST_F(List, MembersBeforeTheScrollIndexAreHiddenAndThePreviousArrowCountsThem) {
    auto members = boxes(5);
    auto list = make<PixUIList>(10, 30, members, 100, 200);
    list->set_scrollIndex(2);
    for (int i : {0, 1}) {
        auto &s = static_cast<PixSprite &>(*members[size_t(i)]);
        // Scrolled-past members are neither drawn nor updated, and they go to 0, 0 while the first
        // shown one takes the list's top at 30.
        EXPECT_FALSE(s.visible || s.active) << i;
        EXPECT_EQ(s.x, 0);
        EXPECT_EQ(s.y, 0);
    }
    EXPECT_EQ(static_cast<PixSprite &>(*members[2]).y, 30);
    EXPECT_TRUE(shows(*list, list->prevButton));
    EXPECT_FALSE(shows(*list, list->nextButton));
    EXPECT_EQ(caption(list->prevButton), "2 more...");

    // The text replaces the whole caption, the number included.
    list->set_moreString("older");
    EXPECT_EQ(caption(list->prevButton), "older");
    list->destroy();
}

TEST_F(List, TheWindowHidesWhatDoesNotFitAndTheArrowsNeverScrollPastTheEnd) {
    auto members = boxes(5);
    auto list = make<PixUIList>(0, 0, members, 100, 40);
    // A window 40 high holds two members of 20, which leaves 5 - 2 = 3 for the next arrow.
    EXPECT_EQ(list->amountNext, 3);
    EXPECT_TRUE(shows(*list, list->nextButton));
    EXPECT_EQ(caption(list->nextButton), "3 more...");
    auto next = std::dynamic_pointer_cast<PixUIButton>(list->nextButton);
    EXPECT_EQ(next->y, 40 + 2);
    // Ten clicks are more than the list can scroll. The held pointer keeps the arrow usable after
    // it has left the list, and the index stops at the last member, 5 - 1 = 4.
    for (int i = 0; i < 10; ++i) next->forceStateHandler("click_button");
    EXPECT_EQ(list->scrollIndex, 4);
    EXPECT_EQ(list->amountNext, 0);
    EXPECT_FALSE(shows(*list, list->nextButton));
    EXPECT_TRUE(static_cast<PixSprite &>(*members[4]).visible);

    // The setter has the same upper bound as the arrows, so 9 becomes 4.
    list->set_scrollIndex(9);
    EXPECT_EQ(list->scrollIndex, 4);
    EXPECT_EQ(list->amountNext, 0);
    std::dynamic_pointer_cast<PixUIButton>(list->prevButton)->forceStateHandler("click_button");
    EXPECT_EQ(list->scrollIndex, 3);
    // From index 3 the last two members fill the window exactly, so nothing is left to scroll to.
    EXPECT_EQ(list->amountNext, 0);
    list->destroy();
}
