/*
 * Keeps a scrolling stack of widgets in step with its settings by laying everything out again
 * after each change. The setters, add() and arrow clicks all end in refreshList(), which takes the
 * arrows out of the group, places or hides the members, counts what is hidden on both sides and
 * puts back the arrows that are needed. While _skipRefresh is set that layout does nothing, so
 * several changes can be made for the price of one. Code that writes the fields directly has to
 * call refreshList() itself.
 */
#include "PixUIList.h"

#include <cmath>

#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixUIButton.h"
#include "PixUISpriteButton.h"

const PixClass &PixUIList::staticClass() {
    static const PixClass &cls =
        PixClass::define<PixUIList>("pix.addons.ui.PixUIList")
            .extends<PixUIGroup>()
            .field("scrollIndex", &PixUIList::scrollIndex, &PixUIList::set_scrollIndex)
            .field("stacking", &PixUIList::stacking, &PixUIList::set_stacking)
            .field("spacing", &PixUIList::spacing, &PixUIList::set_spacing)
            .field("prevButtonOffset", &PixUIList::prevButtonOffset)
            .field("nextButtonOffset", &PixUIList::nextButtonOffset)
            .field("moreString", &PixUIList::moreString, &PixUIList::set_moreString)
            .field("amountPrevious", &PixUIList::amountPrevious)
            .field("amountNext", &PixUIList::amountNext)
            .field("_skipRefresh", &PixUIList::_skipRefresh)
            .method("refreshList", &PixUIList::refreshList)
            .method("onClick", &PixUIList::onClick)
            .method("getMoreString", &PixUIList::getMoreString)
            .method("setSize", &PixUIList::setSize)
            .method("safeAdd", &PixUIList::safeAdd)
            .staticConstant("STACK_HORIZONTAL", &PixUIList::STACK_HORIZONTAL)
            .staticConstant("STACK_VERTICAL", &PixUIList::STACK_VERTICAL)
            .constructor([](const PixFunction::Args &a) -> std::shared_ptr<PixUIList> {
                // Reads past the end of the arguments give a null Dynamic, so trailing arguments
                // can be left out.
                auto arg = [&](size_t i) { return i < a.size() ? a[i] : Dynamic(); };
                std::optional<std::vector<Sprite>> widgets;
                if (arg(2).isArray()) {
                    widgets.emplace();
                    // Array entries that are not sprites are dropped, so the list may hold fewer
                    // members than the array.
                    for (size_t i = 0; i < arg(2).size(); ++i)
                        if (auto s = arg(2).at(i).as<PixSprite>()) widgets->push_back(s);
                }
                std::optional<std::string> more;
                if (arg(5).isString()) more = arg(5).str();
                // A missing stacking is tested for explicitly because 0 is a real choice, the
                // horizontal one. An arrow argument that is not a kit button casts to null, and
                // init() then builds the default arrow.
                return make<PixUIList>(arg(0).asFloat(), arg(1).asFloat(), widgets, arg(3).asFloat(),
                                       arg(4).asFloat(), more,
                                       arg(6).isNull() ? STACK_VERTICAL : arg(6).asInt(), arg(7).asFloat(),
                                       arg(8).as<PixPoint>(), arg(9).as<PixPoint>(),
                                       std::dynamic_pointer_cast<IPixUIButton>(arg(10).object()),
                                       std::dynamic_pointer_cast<IPixUIButton>(arg(11).object()));
            })
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUIList)

namespace {
PixSprite *spriteOf(const PixUIList::Button &b) { return dynamic_cast<PixSprite *>(b.get()); }
// Crosses from the button interface to the sprite that implements it, sharing ownership. The
// result is null for no button or for one that is not a sprite, and refreshList() then leaves that
// arrow out.
std::shared_ptr<PixSprite> sharedSprite(const PixUIList::Button &b) {
    return std::dynamic_pointer_cast<PixSprite>(b);
}
}  // namespace

// The order matters: layout is held off until the arrows and offsets exist, and stacking and
// moreString are set before arrow() because it picks its image and first caption from them. The
// closing setSize() then does the first and only layout.
void PixUIList::init(double X, double Y, const std::optional<std::vector<Sprite>> &Widgets, double W,
                     double H, const std::optional<std::string> &MoreString, int Stacking, double Spacing,
                     PixPoint::Ptr PrevButtonOffset, PixPoint::Ptr NextButtonOffset, Button PrevButton,
                     Button NextButton) {
    scrollIndex = 0;
    _skipRefresh = true;
    PixUIGroup::init(X, Y);
    set_stacking(Stacking);
    set_spacing(Spacing);
    if (Widgets)
        for (const auto &w : *Widgets) add(w);
    // The points are kept as handed in, and destroy() gives them to the pool, so they belong to
    // the list from here on and should not be shared with other owners.
    prevButtonOffset = PrevButtonOffset;
    nextButtonOffset = NextButtonOffset;
    moreString = MoreString.value_or("<X> more...");
    prevButton = arrow(PrevButton, -1, true);
    nextButton = arrow(NextButton, 1, false);
    if (!prevButtonOffset) prevButtonOffset = PixPoint::get(0, 0);
    if (!nextButtonOffset) nextButtonOffset = PixPoint::get(0, 0);
    _skipRefresh = false;
    setSize(W, H);
}

// Returns the button that scrolls by amount, either the given one with its release callback
// replaced or a new one with an image and caption to suit the stacking.
PixUIList::Button PixUIList::arrow(Button given, int amount, bool previous) {
    // The list owns the button and the button owns this callback, so a shared pointer here would
    // form a cycle that keeps both alive. A click after the list is gone does nothing.
    std::weak_ptr<PixUIList> weak = sharedAs<PixUIList>();
    auto scroll = [weak, amount] {
        if (auto list = weak.lock()) list->onClick(amount);
    };
    if (given) {
        // Only the kit's text and sprite buttons are taken over; other buttons are
        // shown but do not scroll.
        if (auto text = std::dynamic_pointer_cast<PixUIButton>(given)) {
            if (text->onUp) text->onUp->callback = scroll;
        } else if (auto sprite = std::dynamic_pointer_cast<PixUISpriteButton>(given)) {
            if (sprite->onUp) sprite->onUp->callback = scroll;
        }
        return given;
    }
    auto b = make<PixUIButton>(0, 0, std::string(" "), PixCallback<void()>(scroll));
    const char *image =
        stacking != 0
            ? (previous ? "pix/pix-ui/img/button_arrow_up.png" : "pix/pix-ui/img/button_arrow_down.png")
            : (previous ? "pix/pix-ui/img/button_arrow_left.png" : "pix/pix-ui/img/button_arrow_right.png");
    b->loadGraphicsUpOverDown(std::string(image));
    if (b->label) {
        // The fixed width gives the caption room for longer counts and is what labelW measures
        // below.
        b->label->set_fieldWidth(100);
        b->label->set_width(b->label->get_fieldWidth());
        b->label->set_text(getMoreString(0));
    }
    const double labelW = b->label ? b->label->get_width() : 0,
                 labelH = b->label ? b->label->get_height() : 0;
    if (stacking != 0) {
        b->setAllLabelOffsets(0, 0);
        if (previous)
            b->setCenterLabelOffset(b->get_width() + 2, b->get_height() - labelH);
        else
            b->setCenterLabelOffset(b->get_width() + 2, 0);
        if (b->label) b->label->set_alignment(std::string("left"));
    } else {
        if (previous) {
            // Lines up the right edges of caption and button: a button 20 wide with a caption 100
            // wide gets an offset of -80. Right alignment then keeps the text under the arrow.
            b->setAllLabelOffsets(b->get_width() - labelW, b->get_height() + 2);
            if (b->label) b->label->set_alignment(std::string("right"));
        } else {
            b->setAllLabelOffsets(0, b->get_height() + 2);
            if (b->label) b->label->set_alignment(std::string("left"));
        }
    }
    return b;
}

// --- Setters.

int PixUIList::set_scrollIndex(int value) {
    scrollIndex = value;
    refreshList();
    return scrollIndex;
}

int PixUIList::set_stacking(int value) {
    stacking = value;
    refreshList();
    return stacking;
}

double PixUIList::set_spacing(double value) {
    spacing = value;
    refreshList();
    return spacing;
}

std::string PixUIList::set_moreString(const std::string &value) {
    moreString = value;
    refreshList();
    return moreString;
}

// Sets the window only; no member is resized. The new width decides how many members fit in a
// horizontal list and where its next arrow goes.
double PixUIList::set_width(double value) {
    width = value;
    refreshList();
    return value;
}

double PixUIList::set_height(double value) {
    height = value;
    refreshList();
    return value;
}

// Holds the layout back so that the two setters cause one pass instead of two. The old flag is put
// back rather than cleared, so a caller that is already holding layout off stays in control.
void PixUIList::setSize(double W, double H) {
    const bool wasSkipping = _skipRefresh;
    _skipRefresh = true;
    set_width(W);
    set_height(H);
    _skipRefresh = wasSkipping;
    refreshList();
}

PixUIList::Sprite PixUIList::add(Sprite sprite) {
    Sprite added = PixUIGroup::add(sprite);
    refreshList();
    return added;
}

// Suits adding many members in a row. Positions, hidden counts and arrows stay as they were until
// the next refreshList().
PixUIList::Sprite PixUIList::safeAdd(Sprite sprite) { return PixUIGroup::add(sprite); }

// The layout decides each member's own visible flag, so it runs again in case the group's setter
// has shown members outside the window.
bool PixUIList::set_visible(bool value) {
    PixUIGroup::set_visible(value);
    refreshList();
    return value;
}

// Replaces each marker, so "<X> of <X>" with 12 gives "12 of 12". The search goes on behind the
// inserted number, and text without a marker comes back unchanged.
std::string PixUIList::getMoreString(int count) const {
    std::string out = moreString;
    const std::string marker = "<X>", number = std::to_string(count);
    for (size_t at = out.find(marker); at != std::string::npos; at = out.find(marker, at + number.size()))
        out.replace(at, marker.size(), number);
    return out;
}

// The amount is -1 or 1 from the arrows. There is no lower limit here because the previous arrow
// is in the group only while scrollIndex is above 0. The local shared pointer keeps the list alive
// until the layout is done.
void PixUIList::onClick(int amount) {
    auto self = sharedAs<PixUIList>();
    set_scrollIndex(scrollIndex + amount);
    refreshList();
}

// --- Layout.

void PixUIList::refreshList() {
    // Without a group there is nothing to lay out, which covers calls made before the group is set
    // up or after it is gone.
    if (_skipRefresh || !group) return;
    autoBounds = false;
    auto prev = sharedSprite(prevButton), next = sharedSprite(nextButton);
    // The arrows are members of the same group while shown, so they must come out before the
    // counting and stacking below, or they would be treated as content.
    if (prev && hasThis(prev)) remove(prev, true);
    if (next && hasThis(next)) remove(next, true);

    if (prev && next && prevButtonOffset && nextButtonOffset) {
        if (stacking == STACK_HORIZONTAL) {
            // Both arrows sit 2 pixels outside the window. With zero offsets, a previous arrow 20
            // wide and a window 200 wide, they land at x = -22 and x = 202. These positions leave
            // out the list's own x and y, unlike those of the members further down.
            prev->set_x(prevButtonOffset->x - prev->get_width() - 2);
            prev->set_y(prevButtonOffset->y);
            next->set_x(width + nextButtonOffset->x + 2);
            next->set_y(nextButtonOffset->y);
        } else {
            prev->set_x(prevButtonOffset->x);
            prev->set_y(prevButtonOffset->y - prev->get_height() - 2);
            next->set_x(nextButtonOffset->x);
            next->set_y(height + nextButtonOffset->y + 2);
        }
        // Cuts fractions off towards zero so that the arrows land on whole pixels.
        prev->set_x(std::trunc(prev->x));
        prev->set_y(std::trunc(prev->y));
        next->set_x(std::trunc(next->x));
        next->set_y(std::trunc(next->y));
    }

    const auto &members = *_sprites;
    const int count = int(members.size());
    // Past the end nothing would show and the next arrow would scroll on for
    // ever.
    if (scrollIndex > count - 1) scrollIndex = count > 0 ? count - 1 : 0;

    double runX = 0, runY = 0;
    int lastShown = 0;
    bool anyShown = false;
    for (int i = 0; i < int(members.size()); ++i) {
        auto member = members[size_t(i)];
        auto *object = dynamic_cast<PixObject *>(member.get());
        // An entry that is null or no PixObject is passed over but still counts as a member in the
        // totals.
        if (!object) continue;
        auto *widget = dynamic_cast<IPixUIWidget *>(member.get());
        const double w = widget ? widget->get_width() : object->get_width();
        const double h = widget ? widget->get_height() : object->get_height();
        bool show = false;
        if (i >= scrollIndex) {
            // A member shows only if it fits whole. With height 100, spacing 5 and members 30
            // high, the first three start at 0, 35 and 70 and the third ends exactly at 100, while
            // a fourth would start at 105 and is hidden.
            if (stacking == STACK_VERTICAL)
                show = runY + h <= height || height <= 0;
            else
                show = runX + w <= width || width <= 0;
        }
        if (show) {
            lastShown = i;
            anyShown = true;
            object->set_active(true);
            object->set_visible(true);
            object->set_x(runX + x);
            object->set_y(runY + y);
            if (stacking == STACK_VERTICAL)
                runY += h + spacing;
            else
                runX += w + spacing;
        } else {
            // Hidden members do not advance the run, so the first one shown starts at the list's
            // own corner.
            object->set_y(0);
            object->set_x(0);
            object->set_active(false);
            object->set_visible(false);
        }
    }

    // With 10 members, scroll index 3 and members 3 to 6 on show, 3 are hidden before and 10 - 6 -
    // 1 = 3 after. An empty list gives -1 for the next count, which the test for above 0 below
    // treats as no arrow.
    amountPrevious = scrollIndex;
    amountNext = count - lastShown - 1;
    // Nothing fits the window from the scroll index on: every member from there
    // is still to come.
    if (!anyShown && count > 0) amountNext = count - std::max(scrollIndex, 0);

    // Only text buttons with a label are captioned; a sprite button keeps its looks.
    auto caption = [&](const Button &b, int amount) {
        if (auto text = std::dynamic_pointer_cast<PixUIButton>(b); text && text->label)
            text->label->set_text(getMoreString(amount));
    };
    if (amountPrevious > 0 && prev) {
        // Calls the group's add on purpose: the list's own add() would start refreshList() again
        // from inside itself, without end.
        PixUIGroup::add(prev);
        caption(prevButton, amountPrevious);
    }
    if (amountNext > 0 && next) {
        PixUIGroup::add(next);
        caption(nextButton, amountNext);
    }
}

// The guard makes a second call harmless, so the offsets are not put into the pool twice and the
// group is not torn down twice.
void PixUIList::destroy() {
    if (_destroyed) return;
    _destroyed = true;
    prevButton = nullptr;
    nextButton = nullptr;
    prevButtonOffset = PixDestroyUtil::put(prevButtonOffset);
    nextButtonOffset = PixDestroyUtil::put(nextButtonOffset);
    PixUIGroup::destroy();
}
