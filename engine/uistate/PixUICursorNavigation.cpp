// The cursor's moves: one step through the current list and across lists,
// the nearest row above or below, wrapping at the ends, skipping invisible
// widgets, and putting the cursor on a chosen widget or point.
#include <cmath>
#include <cstdlib>

#include "IPixUIWidget.h"
#include "PixNumber.h"
#include "PixUICursor.h"

namespace {
// Whole-number position, so rows can be compared for equality: widgets at y 10.2 and 10.9 both
// read 10 and count as one row.
struct Coords {
    int x = 0, y = 0;
};

// Widget coordinates read by name and truncated; a missing one reads as 0.
Coords coordsOf(const PixUICursor::Widget& w) {
    Dynamic x = PixUICursor::widgetField(w, "x"), y = PixUICursor::widgetField(w, "y");
    return {x.isNumber() ? PixNumber::toInt(x.asFloat()) : 0, y.isNumber() ? PixNumber::toInt(y.asFloat()) : 0};
}

// The coordinates of every item of whichever array is given (widgets first).
std::vector<Coords> itemsOf(const PixUICursor::WidgetList* widgets,
                            const std::vector<PixUICursor::WidgetListEntry>* lists) {
    std::vector<Coords> items;
    if (widgets) {
        for (const auto& w : *widgets) items.push_back(coordsOf(w));
    } else if (lists) {
        for (const auto& e : *lists) items.push_back({e.x, e.y});
    }
    return items;
}

// Candidates lie on the side given by sign; farthest picks the largest |dy|
// instead of the smallest. Ties go to the smaller |dx|, then to array order.
int searchY(int sign, int index, const std::vector<Coords>& items, bool farthest, int none) {
    // An index outside the items has nothing to measure from. Otherwise, from (0, 100) with sign 1
    // and items (10, 140), (50, 120) and (20, 120), the nearest search picks (20, 120): both items
    // at 120 are 20 away, and 20 across beats 50. The farthest search picks (10, 140).
    if (index < 0 || index >= static_cast<int>(items.size())) return none;
    const Coords c = items[static_cast<size_t>(index)];
    int best = none, bestDy = 0, bestDx = 0;
    for (int i = 0; i < static_cast<int>(items.size()); i++) {
        if (i == index) continue;
        const Coords& it = items[static_cast<size_t>(i)];
        const int dy = it.y - c.y;
        // Items in the same row are never candidates, nor are those on the other side.
        if (dy == 0 || (dy < 0) != (sign < 0)) continue;
        const int ady = std::abs(dy), adx = std::abs(c.x - it.x);
        const bool better = best == none ||
                            (farthest ? ady > bestDy : ady < bestDy) || (ady == bestDy && adx < bestDx);
        if (better) best = i, bestDy = ady, bestDx = adx;
    }
    return best;
}
}  // namespace

int PixUICursor::_findNextY(int Y, int index, const WidgetList* widgets,
                            const std::vector<WidgetListEntry>* lists) const {
    return searchY(Y, index, itemsOf(widgets, lists), false, -1);
}

// Looks the opposite way for the farthest row, which is the far end of the layout: going down from
// y 40 with rows at 0, 20 and 40 lands on 0. With a single row nothing is found and the index
// comes back unchanged.
int PixUICursor::_wrapY(int Y, int index, const WidgetList* widgets, const std::vector<WidgetListEntry>* lists) const {
    const int found = searchY(-Y, index, itemsOf(widgets, lists), true, -1);
    return found == -1 ? index : found;
}

// Meant for a step that has already left the list: with n = 5, going right from 4 gives 5 - 5 = 0,
// and going left from 0 gives -1 + 5 = 4. A step that stays inside returns l, not l + X.
int PixUICursor::_wrapX(int X, int l, int n) const {
    if (l + X < 0) return l + X + n;
    if (l + X >= n) return l + X - n;
    return l;
}

// Makes one move: first inside the current list, then around its end or into another list,
// depending on wrap and the number of lists. A nonzero Y takes precedence and X is then ignored.
void PixUICursor::_doInput(int X, int Y, int retryCount) {
    if (ignoreNextInput) {
        ignoreNextInput = false;
        return;
    }
    const int length = _widgets ? static_cast<int>(_widgets->size()) : 0;
    const int lists = static_cast<int>(_lists.size());
    bool noWidget = false;
    if (Y != 0) {
        // Without a current widget there is nothing to measure from: the
        // position stays.
        if (location >= 0 && location < length) {
            const int r = _findNextY(Y, location, _widgets.get(), nullptr);
            if (r != -1) {
                set_location(r);
            } else if (!wrap) {
                // The location stays, but "cursor_jump" reports null so the owner can tell that
                // the move hit the edge.
                noWidget = true;
            } else if (lists == 1) {
                set_location(_wrapY(Y, location, _widgets.get(), nullptr));
            } else {
                // With several lists, the nearest list in that direction takes over, or the
                // farthest one on the opposite side when there is none. Moving up enters the new
                // list at its last widget.
                int f = _findNextY(Y, listIndex, nullptr, &_lists);
                if (f == -1) f = _wrapY(Y, listIndex, nullptr, &_lists);
                set_listIndex(f);
                if (Y == -1) set_location(_widgets ? static_cast<int>(_widgets->size()) - 1 : -1);
            }
        }
    } else {
        const int e = location + X;
        if (e >= 0 && e < length) {
            set_location(e);
        } else if (!wrap) {
            // stays
        } else if (lists == 1) {
            set_location(_wrapX(X, location, length));
        } else {
            const int h = listIndex + X;
            // Wraps the list index by one turn: with 3 lists, 2 + 1 = 3 becomes 0 and 0 - 1
            // becomes 2. A step left then enters at the end of that list.
            set_listIndex(h < 0 ? h + lists : h < lists ? h : h - lists);
            if (X == -1) set_location(_widgets ? static_cast<int>(_widgets->size()) - 1 : -1);
        }
    }
    Widget current = noWidget ? nullptr : getCurrentWidget();
    // An invisible widget is stepped over by repeating the same move. The retry count is limited
    // by the list size, so a list with nothing visible cannot recurse forever. The return keeps
    // the event below to one per input, sent by the innermost call.
    if (current && isInvisible(current) && retryCount < static_cast<int>(_widgets->size())) {
        _doInput(X, Y, retryCount + 1);
        return;
    }
    if (callback) callback("cursor_jump", Dynamic(std::dynamic_pointer_cast<PixReflectable>(current)));
}

// Walks from L to the first visible widget, going around at most once. With 4 invisible widgets
// and L = 2, the forward search visits 2, 3, 0, 1, 2, 3 and then settles on -1. With Wrap off it
// gives up at the first end it reaches.
void PixUICursor::findVisibleLocation(int L, bool ForwardIfInvisible, bool Wrap) {
    set_location(L);
    // No widget to start from: a backward search from below -1 would never end.
    if (location < 0) return;
    bool wrapped = false;
    while (true) {
        const int length = _widgets ? static_cast<int>(_widgets->size()) : 0;
        if (location >= 0 && location < length) {
            const Widget& w = (*_widgets)[static_cast<size_t>(location)];
            if (w && !isInvisible(w)) return;
        }
        if (length == 0) {
            set_location(-1);
            return;
        }
        const int last = length - 1;
        if (ForwardIfInvisible) {
            if (location != last) {
                // The min also brings a location beyond the end back into the list: 7 with a last
                // index of 3 becomes 3.
                location = std::min(location + 1, last);
                _updateCursor();
            } else if (!Wrap || wrapped) {
                location = -1;
                _updateCursor();
                return;
            } else {
                wrapped = true;
                location = 0;
                _updateCursor();
            }
        } else {
            if (location != 0) {
                location = std::min(location - 1, last);
                _updateCursor();
            } else if (!Wrap) {
                set_location(-1);
                return;
            } else if (wrapped) {
                location = -1;
                _updateCursor();
                return;
            } else {
                wrapped = true;
                location = last;
                _updateCursor();
            }
        }
    }
}

// Finds the first entry that is the very same object, searching the lists in order. When there is
// none, the cursor stays where it was.
bool PixUICursor::jumpTo(const Widget& widget) {
    for (size_t i = 0; i < _lists.size(); i++) {
        const auto& list = _lists[i].widgets;
        if (!list) continue;
        for (size_t j = 0; j < list->size(); j++) {
            if ((*list)[j] != widget) continue;
            // The list goes first because the location is an index into the list it selects.
            set_listIndex(static_cast<int>(i));
            set_location(static_cast<int>(j));
            return true;
        }
    }
    return false;
}

// Chooses among the visible widgets whose box holds the point, edges included, the one with the
// nearest centre. At (58, 58), a 100 by 100 box at (0, 0) scores 64 + 64 = 128 and a 40 by 40 box
// at (40, 40) scores 4 + 4 = 8, so the inner one wins. Equal scores keep the earlier widget.
bool PixUICursor::jumpToXY(double px, double py) {
    int bestList = -1, bestIndex = -1;
    double bestD = 0;
    for (size_t i = 0; i < _lists.size(); i++) {
        const auto& list = _lists[i].widgets;
        if (!list) continue;
        for (size_t j = 0; j < list->size(); j++) {
            const Widget& w = (*list)[j];
            if (!w) continue;
            Dynamic visibleField = widgetField(w, "visible");
            // Stricter than isInvisible: a widget without a visible field is skipped here, though
            // findVisibleLocation would accept it.
            if (!visibleField.isBool() || !visibleField.asBool()) continue;
            Dynamic wx = widgetField(w, "x"), wy = widgetField(w, "y");
            if (!wx.isNumber() || !wy.isNumber()) continue;
            const double left = wx.asFloat(), top = wy.asFloat(), width = w->get_width(), height = w->get_height();
            if (px < left || px > left + width || py < top || py > top + height) continue;
            const double cx = left + width * 0.5 - px, cy = top + height * 0.5 - py;
            // The squared distance gives the same order as the distance, so no root is needed.
            const double d = cx * cx + cy * cy;
            if (bestList == -1 || d < bestD) {
                bestList = static_cast<int>(i);
                bestIndex = static_cast<int>(j);
                bestD = d;
            }
        }
    }
    if (bestList == -1) return false;
    set_listIndex(bestList);
    set_location(bestIndex);
    return true;
}
