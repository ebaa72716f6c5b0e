/*
 * Filters, ranks and shows candidate names in a fixed set of row objects that are reused as the
 * list scrolls. A new filter goes through filterItems and setItems, which reset the selection and
 * the visible window, and then updateEntries redraws labels, highlight and scroll bar. Key presses
 * move the same indices and redraw the same way. An empty result closes the list, and closing
 * resets the filter, so these two paths call each other and rely on a guard flag.
 */
#include "CompletionList.h"

#include <algorithm>

#include "CompletionListEntry.h"
#include "CompletionListScrollBar.h"
#include "PixMake.h"
#include "PixUnicodeUtil.h"
#include "displaykit/events/KeyboardEvent.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Stage.h"

using displaykit::KeyboardEvent;

namespace {
// Changes ASCII letters only; the bytes of multi-byte UTF-8 characters stay as they are.
std::string lowerCase(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}
bool startsWith(const std::string& s, const std::string& start) {
    return s.compare(0, start.size(), start) == 0;
}
}  // namespace

CompletionList::~CompletionList() = default;

// The list must already be owned by a shared_ptr, since shared_from_this throws otherwise. The
// height is set before the scroll bar is made, because the bar takes it: 8 rows of 20 give 160.
void CompletionList::init(int capacity) {
    selectedIndex = lowerVisibleIndex = upperVisibleIndex = 0;
    entries.clear();
    set_visible(false);
    upperVisibleIndex = capacity - 1;
    actualHeight = capacity * CompletionListEntry::HEIGHT;
    createPopupEntries(capacity);
    createScrollBar();
    updateSelectedItem();
    // The stage keeps the listener for the program's life; it reaches the list weakly.
    std::weak_ptr<CompletionList> self = std::static_pointer_cast<CompletionList>(shared_from_this());
    displaykit::Lib::stage()->addEventListenerAs<KeyboardEvent>(KeyboardEvent::KEY_DOWN,
                                                                [self](KeyboardEvent& e) {
                                                                    if (auto list = self.lock())
                                                                        list->onKeyDown(e);
                                                                });
}

void CompletionList::show(double x, std::vector<std::string> candidates) {
    set_visible(true);
    set_x(x);
    originalItems = std::move(candidates);
    set_filter(std::string());
    updateEntries();
}

// With 8 rows the height is 160, so y = 200 puts the top edge at 40.
void CompletionList::setY(double y) { set_y(y - actualHeight); }

// Hides the list, drops the filter and reports closed last. The filter reset redraws the rows, so
// selectionChanged can fire before closed does.
void CompletionList::close() {
    set_visible(false);
    if (_closing) return;
    _closing = true;
    // Null differs from an empty string, so while the filter is null, set_filter with "" rebuilds
    // the items instead of returning early.
    set_filter(std::nullopt);
    _closing = false;
    if (closed) closed();
}

void CompletionList::createPopupEntries(int amount) {
    for (int i = 0; i < amount; i++) {
        auto entry = make<CompletionListEntry>();
        entries.push_back(entry);
        addChild(entry);
        entry->set_y(CompletionListEntry::HEIGHT * i);
    }
}

void CompletionList::createScrollBar() {
    scrollBar = make<CompletionListScrollBar>(CompletionListEntry::WIDTH, 0, 5, actualHeight);
    addChild(scrollBar);
}

// Handles Enter (13), Escape (27), Up (38) and Down (40); other keys just redraw. The listener
// sits on the stage, so keys arrive while the list is hidden too and are ignored here.
void CompletionList::onKeyDown(KeyboardEvent& event) {
    if (!get_visible()) return;
    switch (event.keyCode) {
        case 13:
            // Must run before close, whose filter reset moves the selection back to the first
            // item.
            if (completed) completed(selectedItem());
            close();
            break;
        case 27:
            close();
            break;
        case 38:
            updateIndices(-1);
            updateEntries();
            break;
        case 40:
            updateIndices(1);
            updateEntries();
            break;
        default:
            updateEntries();
    }
}

// Moves the selection by one and shifts the window only when the selection leaves it. With 10
// items in 4 rows, Down from item 3 selects 4 and turns the window 0..3 into 1..4.
void CompletionList::updateIndices(int modifier) {
    selectedIndex = bound(selectedIndex + modifier);
    if (lowerVisibleIndex <= selectedIndex && selectedIndex <= upperVisibleIndex) return;
    lowerVisibleIndex = bound(lowerVisibleIndex + modifier);
    upperVisibleIndex = bound(upperVisibleIndex + modifier);
    const int count = itemCount();
    if (upperVisibleIndex - lowerVisibleIndex == count) return;
    if (lowerVisibleIndex == 0)
        upperVisibleIndex = int(entries.size()) - 1;
    else if (upperVisibleIndex == count - 1)
        lowerVisibleIndex = count - int(entries.size());
}

// Clamps to 0..count - 1. The upper limit is applied last, so with no items the result is -1,
// which selectedItem reports as nullopt.
int CompletionList::bound(int index) const {
    if (index < 0) index = 0;
    const int last = itemCount() - 1;
    if (index > last) index = last;
    return index;
}

void CompletionList::updateEntries() {
    updateLabels();
    updateSelectedItem();
    scrollBar->updateHandle(lowerVisibleIndex, itemCount(), int(entries.size()));
}

// Rows past the last item get an empty text, which clears what they showed before.
void CompletionList::updateLabels() {
    const int count = itemCount();
    for (size_t i = 0; i < entries.size(); i++) {
        const long index = long(lowerVisibleIndex) + long(i);
        entries[i]->setItem(index >= 0 && index < count ? (*items)[size_t(index)] : std::string());
    }
}

// Turns the selected item into a row: item 6 in a window starting at 4 is row 2. selectionChanged
// fires on each call, even if the selection is the same.
void CompletionList::updateSelectedItem() {
    for (auto& entry : entries) entry->set_selected(false);
    const long row = long(selectedIndex) - long(lowerVisibleIndex);
    if (row >= 0 && row < long(entries.size())) entries[size_t(row)]->set_selected(true);
    if (selectionChanged) selectionChanged(selectedItem());
}

// Null is ignored, while an empty list closes the pop-up and is then stored. The window goes back
// to the top at its full row count.
void CompletionList::setItems(const std::optional<std::vector<std::string>>& newItems) {
    if (!newItems) return;
    // Copied first: closing re-filters and replaces the stored list.
    std::vector<std::string> kept = *newItems;
    if (kept.empty()) close();
    items = std::move(kept);
    selectedIndex = 0;
    lowerVisibleIndex = 0;
    upperVisibleIndex = int(entries.size()) - 1;
    updateEntries();
}

// Null counts as an empty filter, which every candidate contains, so all are kept in their
// original order.
std::vector<std::string> CompletionList::filterItems(const std::optional<std::string>& value) const {
    const std::string text = value.value_or(std::string());
    const std::string needle = lowerCase(text);
    std::vector<std::string> kept;
    for (const auto& item : originalItems)
        if (lowerCase(item).find(needle) != std::string::npos) kept.push_back(item);
    return sortItems(text, kept);
}

// Sorts in place by prefix score, then by shorter length; the stable sort keeps the given order
// for ties. For "pos", the list "xpos", "_pos", "Pos", "position" becomes "position", "_pos",
// "Pos", "xpos". "Pos" scores 0 because scoring respects case, unlike the filtering.
std::vector<std::string>& CompletionList::sortItems(const std::string& value,
                                                    std::vector<std::string>& list) {
    if (value.empty()) return list;
    auto compare = [&value](const std::string& a, const std::string& b) {
        const int A = startsWithExt(a, value);
        const int B = startsWithExt(b, value);
        if (A > B) return -A;
        if (A < B) return B;
        return PixUnicodeUtil::uLength(a) - PixUnicodeUtil::uLength(b);
    };
    std::stable_sort(list.begin(), list.end(),
                     [&compare](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
    return list;
}

// Scores 2 for a direct prefix, 1 for a prefix after all leading underscores, as "__pos" has for
// "pos", and 0 otherwise.
int CompletionList::startsWithExt(const std::string& s, const std::string& start) {
    if (startsWith(s, start)) return 2;
    const size_t firstOther = s.find_first_not_of('_');
    const std::string rest = firstOther == std::string::npos ? std::string() : s.substr(firstOther);
    if (startsWith(rest, start)) return 1;
    return 0;
}

const std::optional<std::string>& CompletionList::set_filter(const std::optional<std::string>& value) {
    if (value == filter) return filter;
    // The value is copied: it may be this list's own filter, which the filtering replaces.
    const std::optional<std::string> next = value;
    setItems(filterItems(next));
    // Stored after setItems, so callbacks run during the filtering do not see the new filter yet.
    filter = next;
    return filter;
}

std::optional<std::string> CompletionList::selectedItem() const {
    if (selectedIndex >= 0 && selectedIndex < itemCount()) return (*items)[size_t(selectedIndex)];
    return std::nullopt;
}
