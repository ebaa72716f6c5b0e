// The completion pop-up: filtering and ranking, the selection and the visible
// window under the arrow keys, the rows and scroll bar, and the callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompletionList.h"
#include "CompletionListEntry.h"
#include "CompletionListScrollBar.h"
#include "PixMake.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/events/KeyboardEvent.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Stage.h"
#include "displaykit/text/TextField.h"

using displaykit::KeyboardEvent;
using Names = std::vector<std::string>;

namespace {
constexpr int ENTER = 13, ESCAPE = 27, UP = 38, DOWN = 40, A = 65;

// Each test gets a fresh list of five rows and drives it from outside. Keys go to the shared stage
// rather than to the list, so they arrive only if the list listens there. The helpers then read
// back the row texts, the highlighted row and the window's bounds. The log stays empty until
// logCallbacks is called, so a test can first bring the list into position and then record only
// what follows.
class CompletionListTest : public ::testing::Test {
protected:
    std::shared_ptr<CompletionList> list = make<CompletionList>(5);
    std::vector<std::string> log;

    static Names numbered(int count) {
        Names names;
        for (int i = 0; i < count; i++) names.push_back("item" + std::to_string(i));
        return names;
    }
    static void press(int keyCode) {
        KeyboardEvent e(KeyboardEvent::KEY_DOWN, true, false, 0, uint32_t(keyCode));
        displaykit::Lib::stage()->dispatchEvent(e);
    }
    // Returns one text per row, not per candidate: rows without a candidate give "", and the
    // result has as many names as the list has rows.
    Names labels() const {
        Names out;
        for (auto& entry : list->entries) out.push_back(entry->label->get_text());
        return out;
    }
    // Gives the row only when exactly one is highlighted. No highlight gives -100 and two give
    // -102, which match no real row, so comparing the result also proves that the highlight is
    // unique.
    int selectedRow() const {
        int row = -1, count = 0;
        for (size_t i = 0; i < list->entries.size(); i++)
            if (list->entries[i]->selected) row = int(i), count++;
        return count == 1 ? row : -100 - count;
    }
    // All three callbacks write to one log so that their order relative to each other can be
    // checked. An absent name is logged as "null".
    void logCallbacks() {
        list->completed = [this](const std::optional<std::string>& s) {
            log.push_back("completed " + s.value_or("null"));
        };
        list->selectionChanged = [this](const std::optional<std::string>& s) {
            log.push_back("selection " + s.value_or("null"));
        };
        list->closed = [this] { log.push_back("closed"); };
    }
    // The window's bounds and the selected index, with the invariant checked.
    void expectWindow(int lower, int selected, int upper) {
        EXPECT_EQ(list->lowerVisibleIndex, lower);
        EXPECT_EQ(list->selectedIndex, selected);
        EXPECT_EQ(list->upperVisibleIndex, upper);
        // Entries are numbered from the window's top. With the window at 2 to 6 and candidate 6
        // selected, row 4 must be the highlighted one.
        EXPECT_EQ(selectedRow(), selected - lower);
    }
};
}  // namespace

TEST_F(CompletionListTest, StartsHiddenWithItsRowsAndBar) {
    EXPECT_FALSE(list->get_visible());
    EXPECT_FALSE(list->filter.has_value());
    EXPECT_FALSE(list->items.has_value());
    // Five rows of 20 pixels each; the last starts at 80.
    EXPECT_EQ(list->actualHeight, 100);
    ASSERT_EQ(list->entries.size(), 5u);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(list->entries[size_t(i)]->get_y(), 20 * i);
        EXPECT_EQ(list->entries[size_t(i)]->label->get_x(), CompletionListEntry::GUTTER);
    }
    EXPECT_EQ(selectedRow(), 0);
    // The two row backgrounds are shared by every row of every list.
    auto other = make<CompletionList>(2);
    EXPECT_EQ(other->entries[1]->background->get_bitmapData(),
              list->entries[1]->background->get_bitmapData());
    EXPECT_EQ(list->entries[0]->background->get_bitmapData(), CompletionListEntry::highlightBitmapData);
    EXPECT_EQ(list->entries[1]->background->get_bitmapData(), CompletionListEntry::normalBitmapData);
    // The far corner of a 150 by 20 bitmap, so the colour is known to reach the edges.
    EXPECT_EQ(CompletionListEntry::normalBitmapData->getPixel32(149, 19), CompletionListEntry::COLOR_NORMAL);
    EXPECT_EQ(CompletionListEntry::highlightBitmapData->getPixel32(0, 0),
              CompletionListEntry::COLOR_HIGHLIGHT);
    EXPECT_EQ(CompletionListEntry::normalBitmapData->get_width(), 150);
    EXPECT_EQ(CompletionListEntry::normalBitmapData->get_height(), 20);

    auto& bar = *list->scrollBar;
    EXPECT_EQ(bar.get_x(), 150);
    EXPECT_EQ(bar.get_y(), 0);
    EXPECT_EQ(bar.get_height(), 100);
    EXPECT_EQ(bar.handle->get_bitmapData()->getPixel32(0, 0), CompletionListScrollBar::HANDLE_COLOR);
    EXPECT_EQ(bar.handle->get_bitmapData()->get_width(), 5);

    list->setY(300);
    // The given y is reduced by the height, 300 - 100 = 200, which puts the list's bottom edge at
    // 300.
    EXPECT_EQ(list->get_y(), 200);
    // Keys while hidden change nothing.
    logCallbacks();
    press(DOWN);
    press(ENTER);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(list->selectedIndex, 0);
}

TEST_F(CompletionListTest, ArrowKeysMoveTheSelectionAndScrollTheWindow) {
    list->show(40, numbered(12));
    EXPECT_TRUE(list->get_visible());
    EXPECT_EQ(list->get_x(), 40);
    // The filter is now present but empty. An absent filter would not compare equal to an empty
    // string, and the setter treats the two as different values.
    ASSERT_EQ(list->filter, std::string());
    EXPECT_EQ(*list->items, numbered(12));
    EXPECT_EQ(labels(), (Names{"item0", "item1", "item2", "item3", "item4"}));
    expectWindow(0, 0, 4);

    for (int i = 0; i < 6; i++) press(DOWN);
    // Six steps from 0 select 6. The window moves only as far as needed to show it in its last
    // row, so it covers 2 to 6.
    expectWindow(2, 6, 6);
    EXPECT_EQ(labels(), (Names{"item2", "item3", "item4", "item5", "item6"}));
    // Up moves within the window until the selection passes the first row.
    for (int i = 0; i < 4; i++) press(UP);
    expectWindow(2, 2, 6);
    press(UP);
    expectWindow(1, 1, 5);
    EXPECT_EQ(labels(), (Names{"item1", "item2", "item3", "item4", "item5"}));
    press(UP);
    // The first of these two presses reaches 0 and the second already has nowhere to go.
    press(UP);
    expectWindow(0, 0, 4);
    press(UP);  // no wrap at the top
    expectWindow(0, 0, 4);

    for (int i = 0; i < 20; i++) press(DOWN);
    // The selection stops at the last index, 11, however many presses follow, and the five rows
    // then show 7 to 11.
    expectWindow(7, 11, 11);
    EXPECT_EQ(labels(), (Names{"item7", "item8", "item9", "item10", "item11"}));
    // The handle is a 5/12 share of the bar, at the window's place in the list.
    auto& handle = *list->scrollBar->handle;
    // About 41.67 high and starting at about 58.33, the handle ends at 100, the bottom of the bar.
    EXPECT_DOUBLE_EQ(handle.get_scaleY(), 100.0 / 12 * 5);
    EXPECT_DOUBLE_EQ(handle.get_y(), 100.0 / 12 * 7);
    press(A);  // other keys only refresh
    expectWindow(7, 11, 11);
}

TEST_F(CompletionListTest, FewerCandidatesThanRowsLeaveTheRestBlank) {
    list->show(0, {"alpha", "beta"});
    EXPECT_EQ(labels(), (Names{"alpha", "beta", "", "", ""}));
    press(DOWN);
    press(DOWN);
    press(DOWN);
    // The selection stops at the last candidate, not at the last row: three presses over two names
    // end at 1.
    EXPECT_EQ(list->selectedIndex, 1);
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(labels(), (Names{"alpha", "beta", "", "", ""}));
    // The handle fills the bar and stays inside it.
    EXPECT_DOUBLE_EQ(list->scrollBar->handle->get_scaleY(), 100);
    // The formula for longer lists would give 100 / 2 * 5 = 250 here, so the scale is capped at
    // 100, which leaves 0 as the only position that fits.
    EXPECT_DOUBLE_EQ(list->scrollBar->handle->get_y(), 0);
}

TEST_F(CompletionListTest, FilterKeepsContainingNamesRankedByPrefixThenLength) {
    struct Case {
        Names candidates;
        std::string filter;
        Names expected;
    };
    const Case cases[] = {
        // Prefix, then prefix after underscores, then containment; shorter first within each.
        {{"myTrace", "__traceAll", "trace", "traceLong", "_trace", "Trace", "x"},
         "trace",
         {"trace", "traceLong", "_trace", "__traceAll", "Trace", "myTrace"}},
        // Containment ignores case, the prefix test does not.
        {{"LOG", "Log", "logAll", "blog"}, "log", {"logAll", "LOG", "Log", "blog"}},
        // Equal score and length keep the candidates' order.
        {{"bb", "ab", "cb", "b"}, "b", {"b", "bb", "ab", "cb"}},
        {{"one", "two"}, "", {"one", "two"}},
    };
    for (const auto& c : cases) {
        auto l = make<CompletionList>(3);
        l->show(0, c.candidates);
        // The empty filter of the last case equals the one that show has set, so this call changes
        // nothing and the result comes from show.
        l->set_filter(c.filter);
        ASSERT_TRUE(l->items.has_value());
        // The list has three rows but up to six results, so items holds the whole ranking and not
        // just the visible part.
        EXPECT_EQ(*l->items, c.expected) << "filter " << c.filter;
    }
    // The score is 2 for a plain prefix, 1 for a prefix found after leading underscores and 0
    // otherwise. It outranks length, which is why "traceLong" comes before the shorter "_trace".
    EXPECT_EQ(CompletionList::startsWithExt("__x_y", "x_"), 1);
    // The name is tried as it stands before underscores are skipped, so a filter that itself
    // begins with one still gets the full score.
    EXPECT_EQ(CompletionList::startsWithExt("___", "_"), 2);
    // Only leading underscores are skipped, not one inside the name.
    EXPECT_EQ(CompletionList::startsWithExt("a_x", "x"), 0);
}

TEST_F(CompletionListTest, EachNewFilterResetsTheSelectionAndRefreshesOnce) {
    list->show(0, numbered(12));
    for (int i = 0; i < 7; i++) press(DOWN);
    logCallbacks();
    list->set_filter(std::string("item1"));
    EXPECT_EQ(*list->items, (Names{"item1", "item10", "item11"}));
    // The seven presses had moved the window to 3 to 7. Its upper bound returns to 4 although only
    // three names are left, so that bound is not a valid index into items by itself.
    expectWindow(0, 0, 4);
    EXPECT_EQ(log, (Names{"selection item1"}));
    list->set_filter(std::string("item1"));  // the same value again does nothing
    EXPECT_EQ(log.size(), 1u);
    // A hidden list filters too.
    list->set_visible(false);
    list->set_filter(std::string("item11"));
    EXPECT_EQ(*list->items, (Names{"item11"}));
}

TEST_F(CompletionListTest, ShowWithTheFilterStillEmptyKeepsTheOldItems) {
    list->show(0, {"a", "b"});
    list->show(10, {"c", "d", "e"});
    // The second show sets the filter to "" again, which the setter ignores as unchanged, so only
    // originalItems is replaced.
    EXPECT_EQ(*list->items, (Names{"a", "b"}));
    EXPECT_EQ(list->originalItems, (Names{"c", "d", "e"}));
    // Closing makes the filter absent, so the "" of the next show counts as a change and items is
    // built from the new names.
    list->close();
    list->show(10, {"c", "d", "e"});
    EXPECT_EQ(*list->items, (Names{"c", "d", "e"}));
}

TEST_F(CompletionListTest, EnterCompletesThenClosesAndEscapeCloses) {
    list->show(0, {"alpha", "beta", "gamma"});
    list->set_filter(std::string("a"));
    press(DOWN);
    logCallbacks();
    press(ENTER);
    // Ranked "alpha" (prefix), "beta", "gamma" (shorter first); Down selected "beta".
    EXPECT_EQ(log, (Names{"completed beta", "selection alpha", "closed"}));
    EXPECT_FALSE(list->get_visible());
    EXPECT_FALSE(list->filter.has_value());
    EXPECT_EQ(*list->items, (Names{"alpha", "beta", "gamma"}));

    log.clear();
    list->show(0, {"alpha"});
    press(ESCAPE);
    // The selection callback runs on a refresh even when the name is the same, so listeners must
    // accept repeats.
    EXPECT_EQ(log, (Names{"selection alpha", "selection alpha", "selection alpha", "closed"}));
    EXPECT_FALSE(list->get_visible());
}

TEST_F(CompletionListTest, AFilterLeavingNoCandidateClosesTheList) {
    list->show(0, {"alpha", "beta"});
    logCallbacks();
    list->set_filter(std::string("zzz"));
    EXPECT_FALSE(list->get_visible());
    EXPECT_EQ(list->filter, std::string("zzz"));
    EXPECT_TRUE(list->items->empty());
    EXPECT_EQ(labels(), (Names{"", "", "", "", ""}));
    // Closing happens inside the filter change. Its own reset briefly brings back the full list
    // and reports "alpha"; then the outer change finishes with nothing selected. That is why "zzz"
    // and the empty items remain afterwards, unlike after a plain close.
    EXPECT_EQ(log, (Names{"selection alpha", "closed", "selection null"}));
    // Enter on an empty list is not handled while hidden; shown again, it passes null.
    log.clear();
    list->set_visible(true);
    press(ENTER);
    EXPECT_EQ(log.front(), "completed null");
    EXPECT_EQ(log.back(), "closed");
}

TEST_F(CompletionListTest, ClosingWithNoCandidatesAtAllEnds) {
    logCallbacks();
    // With no candidates, the filter reset done by closing again yields an empty list, which is
    // itself a reason to close. The calls here must return instead of closing without end.
    list->show(0, {});
    EXPECT_FALSE(list->get_visible());
    EXPECT_TRUE(list->items->empty());
    list->set_visible(true);
    list->set_filter(std::string("x"));
    EXPECT_FALSE(list->get_visible());
    list->set_visible(true);
    list->close();
    EXPECT_FALSE(list->get_visible());
    EXPECT_FALSE(list->filter.has_value());
    EXPECT_EQ(labels(), (Names{"", "", "", "", ""}));
    // How often and in which order the callbacks run is left open; only their content is fixed.
    for (const auto& line : log) EXPECT_TRUE(line == "closed" || line == "selection null") << line;
}

TEST_F(CompletionListTest, LongNamesAreCutAtTheRowWidth) {
    auto& entry = *list->entries[0];
    entry.setItem(std::string(80, 'W'));
    // Eighty wide letters exceed the row, so the label changes from sizing itself to a fixed
    // width. A short name keeps the automatic size.
    EXPECT_EQ(entry.label->get_width(), CompletionListEntry::WIDTH);
    EXPECT_EQ(entry.label->get_autoSize(), "none");
    auto& other = *list->entries[1];
    other.setItem("x");
    EXPECT_LT(other.label->get_width(), CompletionListEntry::WIDTH);
    EXPECT_EQ(other.label->get_autoSize(), "left");
}
