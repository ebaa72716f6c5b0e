/*
 * Shows one shared tooltip for whichever registered widget the mouse has rested on long enough.
 * Each registration becomes an entry in a list; a plain object gets a hit-area button laid over it
 * to sense the mouse. Once per frame update adds up the rest time of the entries and calls show or
 * hide, which put the tooltip on the screen or take it off. The index of the shown entry is kept
 * in current, -1 for none, so code that erases entries has to hide or shift it. The two-argument
 * init must run first, as it makes the tooltip and the defaults.
 */
#include "PixUITooltipManager.h"

#include <unordered_set>

#include "IPixUIButton.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixG.h"
#include "PixNumber.h"
#include "PixObject.h"
#include "PixTrace.h"
#include "PixTypedGroup.h"
#include "PixTypedSpriteGroup.h"
#include "PixUIGroup.h"
#include "PixUIState.h"
#include "PixUISubState.h"

// Hooks set from outside. Without the first, plain objects cannot be registered; without the
// second, the built-in style stays the default.
PixUITooltipManager::HitAreaFactory PixUITooltipManager::hitAreaFactory;
PixUITooltipManager::TooltipDataReader PixUITooltipManager::loadTooltipData;

// The arrow switch is registered with its setter, so writing it by name also updates a tooltip
// that is on screen.
const PixClass& PixUITooltipManager::staticClass() {
    static const PixClass& cls = PixClass::define<PixUITooltipManager>("pix.addons.ui.PixUITooltipManager")
                                     .implements<IPixDestroyable>()
                                     .field("autoFlipAnchor", &PixUITooltipManager::autoFlipAnchor)
                                     .field("showOnClick", &PixUITooltipManager::showOnClick)
                                     .field("delay", &PixUITooltipManager::delay)
                                     .field("showTooltipArrow", &PixUITooltipManager::showTooltipArrow,
                                            &PixUITooltipManager::set_showTooltipArrow)
                                     .field("_init", &PixUITooltipManager::_init)
                                     .field("current", &PixUITooltipManager::current)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUITooltipManager)

namespace {

// Every button is an engine object; its position and size are read and set as one.
PixObject* objectOf(const std::shared_ptr<IPixUIButton>& button) { return dynamic_cast<PixObject*>(button.get()); }

void copyPlacement(PixObject& to, PixObject& from) {
    to.set_x(from.x);
    to.set_y(from.y);
    to.set_width(from.get_width());
    to.set_height(from.get_height());
}

// A bool, or a number whose integer part is not 0.
bool isMoving(const Dynamic& moving) {
    // With numbers, 0.9 counts as not moving and 1.5 as moving; null or text falls through to
    // false.
    if (moving.isBool()) return moving.asBool();
    if (moving.isNumber()) return PixNumber::toInt(moving.asFloat()) != 0;
    return false;
}

}  // namespace

void PixUITooltipManager::init(PixUIState* State, PixUISubState* SubState) {
    current = -1;
    delay = 0.1;
    defaultStyle = nullptr;
    fixedPosition = nullptr;
    defaultAnchor = nullptr;
    _init = false;
    showOnClick = false;
    autoFlipAnchor = true;
    state = State;
    // A state wins over a substate when both are given, so at most one is set here.
    if (!State) subState = SubState;
    list.clear();
    // Made before the defaults below, which are copied from its completed style and its anchor.
    tooltip = make<PixUITooltip>(100, 50, nullptr, nullptr);
    lastPosition = make<PixPoint>(0, 0);
    defaultAnchor = tooltip->anchor->clone();
    defaultStyle = PixUITooltip::cloneStyle(tooltip->style);
}

// Replaces the default style by the one of the "default:tooltip" definition. If the UI, the
// definition, the reader or its result is missing, the defaults of the first init stay.
void PixUITooltipManager::init() {
    PixUI::Ptr ui = state ? state->_ui : subState ? subState->_ui : nullptr;
    if (!ui || !ui->getDefinition("default:tooltip", true) || !loadTooltipData) return;
    TooltipData::Ptr data = loadTooltipData(*ui, PixUI::XmlNode());
    if (!data) return;
    defaultStyle = PixUITooltip::cloneStyle(data->style);
    tooltip->set_style(defaultStyle);
}

void PixUITooltipManager::addToOwner(const std::shared_ptr<PixBasic>& basic) {
    if (state)
        state->add(basic);
    else if (subState)
        subState->add(basic);
}

void PixUITooltipManager::add(const std::shared_ptr<PixObject>& thing, const TooltipData::Ptr& data) {
    if (!thing) return;
    // While _init is false the style is left as it is here, and show completes it the first time
    // the entry is displayed.
    if (_init && data) data->style = PixUITooltip::styleFix(data->style, defaultStyle);

    // Buttons are tested first because they sense the mouse themselves; they are registered
    // without an object and need no hit area.
    if (auto button = std::dynamic_pointer_cast<IPixUIButton>(thing)) {
        const int index = findBtn(button.get());
        if (index >= 0) {
            list[index]->data = data;
            // Registering a widget again replaces its data and restarts the wait instead of adding
            // a second entry. The new data skips the entry's init, so its delay may be unset,
            // which update checks for.
            list[index]->count = 0;
        } else {
            list.push_back(make<PixUITooltipEntry>(button, data, nullptr));
        }
        return;
    }

    const int index = findObj(thing);
    if (index >= 0) {
        const EntryPtr& entry = list[index];
        entry->data = data;
        entry->count = 0;
        if (PixObject* hitArea = objectOf(entry->btn)) {
            copyPlacement(*hitArea, *thing);
            // The hit area has to scroll like its object, or the two drift apart on screen when
            // the camera moves.
            hitArea->scrollFactor->set(thing->scrollFactor->x, thing->scrollFactor->y);
        }
        return;
    }

    if (!hitAreaFactory) {
        PIX_TRACE("No hit-area button can be made for a plain object; its tooltip is not registered");
        return;
    }
    std::shared_ptr<IPixUIButton> button = hitAreaFactory(thing->get_width(), thing->get_height());
    PixObject* hitArea = objectOf(button);
    if (!hitArea) return;
    copyPlacement(*hitArea, *thing);
    hitArea->scrollFactor->set(thing->scrollFactor->x, thing->scrollFactor->y);
    // A member of the screen, so it is updated and tested against the mouse with it.
    addToOwner(std::dynamic_pointer_cast<PixBasic>(button));
    list.push_back(make<PixUITooltipEntry>(button, data, thing));
}

void PixUITooltipManager::remove(const std::shared_ptr<PixObject>& thing) {
    if (!thing) return;
    auto* button = dynamic_cast<IPixUIButton*>(thing.get());
    const int index = button ? findBtn(button) : findObj(thing);
    if (index < 0) return;
    // Hidden while the index is still valid and equals current, since hide ignores other indices.
    if (index == current) hide(index);
    // This copy keeps the entry alive after the erase, so it can be destroyed last.
    EntryPtr entry = list[index];
    list.erase(list.begin() + index);
    // The shown entry moved down with the others.
    if (current > index) current--;
    entry->destroy();
}

void PixUITooltipManager::clear() {
    // The shown tooltip would otherwise stay on screen for an entry that is gone,
    // and the next entry at its index would be taken for the shown one.
    hideCurrent();
    while (!list.empty()) {
        EntryPtr entry = list.back();
        // Taken off the list before it is destroyed, so the list never holds a destroyed entry.
        list.pop_back();
        if (entry) entry->destroy();
    }
}

namespace {
// The container and everything inside it, through sprite groups and groups.
void collectWithin(const std::shared_ptr<PixBasic>& basic, std::unordered_set<const PixBasic*>& into) {
    // The set is also the record of visits: something already in it is not entered again, which
    // ends the recursion even if groups contain each other.
    if (!basic || !into.insert(basic.get()).second) return;
    if (auto sprites = std::dynamic_pointer_cast<PixSpriteGroup>(basic)) {
        for (const auto& member : sprites->get_members()) collectWithin(member, into);
    } else if (auto group = std::dynamic_pointer_cast<PixGroup>(basic)) {
        for (const auto& member : group->members) collectWithin(member, into);
    }
}
}  // namespace

void PixUITooltipManager::removeWithin(const std::shared_ptr<PixBasic>& container) {
    if (!container) return;
    std::unordered_set<const PixBasic*> within;
    collectWithin(container, within);
    auto inside = [&within](const EntryPtr& e) {
        if (!e) return false;
        // An entry with an object is judged by that object, because its hit-area button was added
        // to the screen and not to the container.
        if (e->obj) return within.count(e->obj.get()) != 0;
        auto button = std::dynamic_pointer_cast<PixBasic>(e->btn);
        return button && within.count(button.get()) != 0;
    };
    // Runs backwards so that an erase moves only entries already checked.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; i--) {
        EntryPtr e = list[static_cast<size_t>(i)];
        if (!inside(e)) continue;
        if (i == current) hide(i);
        list.erase(list.begin() + i);
        // With current at 3 and entry 1 erased, the shown entry now sits at 2.
        if (current > i) current--;
        // A plain object's entry owns the hit-area button made for it.
        if (e->obj) {
            if (auto hitArea = std::dynamic_pointer_cast<PixBasic>(e->btn)) {
                if (state)
                    state->remove(hitArea, true);
                else if (subState)
                    subState->remove(hitArea, true);
                hitArea->destroy();
            }
        }
        e->destroy();
    }
}

void PixUITooltipManager::update(double elapsed) {
    const size_t count = list.size();
    // The starting count leaves entries added during the pass for the next frame, and the second
    // test stops in time if the list shrinks, for example from the screen's onShowTooltip
    // callback.
    for (size_t n = 0; n < count && n < list.size(); n++) {
        const int i = static_cast<int>(n);
        // A copy of the pointer, so the entry outlives its removal from the list during this step.
        EntryPtr e = list[n];
        if (!e->enabled) {
            if (i == current) hide(i);
            e->count = 0;
            continue;
        }
        PixObject* button = objectOf(e->btn);
        if (!button) continue;
        if (e->obj) {
            // Repeated each frame so that the hit area follows an object that moves, resizes or is
            // hidden.
            copyPlacement(*button, *e->obj);
            button->set_visible(e->obj->visible);
        }
        IPixUIButton& b = *e->btn;
        // A sticky entry skips this reset: it keeps its rest time when the mouse leaves and so
        // stays past the delay.
        if (!e->sticky && (!button->visible || b.get_justMousedOut() || b.get_mouseIsOut())) {
            e->count = 0;
            hide(i);
            continue;
        }
        // Time is added only in frames where the mouse is over the button.
        if ((b.get_justMousedOver() || b.get_mouseIsOver()) && b.get_mouseIsOver()) e->count += elapsed;

        // Either limit is enough, so the shorter one decides: with a general delay of 0.1 and an
        // own delay of 0.05, the tooltip appears once the count exceeds 0.05. An own delay of 0
        // needs some time above 0.
        const bool ownDelay = e->data && e->data->delay && *e->data->delay >= 0 && *e->data->delay < e->count;
        if (!(e->count > delay || ownDelay)) continue;
        // The shown entry is passed to show again only if its data says it moves; show then just
        // shifts the tooltip.
        if (i != current)
            show(i);
        else if (e->data && isMoving(e->data->moving))
            show(i);
    }
}

void PixUITooltipManager::show(int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    EntryPtr e = list[index];
    auto object = std::dynamic_pointer_cast<PixObject>(e->btn);
    if (!object || !object->visible) return;
    if (e->obj && !e->obj->visible) return;

    // The entry is already displayed, so the tooltip moves by as much as its widget did, without a
    // new layout or flip test. From (100, 50) to (110, 45) it moves 10 right and 5 up.
    if (index == current) {
        const double dx = object->x - lastPosition->x;
        const double dy = object->y - lastPosition->y;
        lastPosition->set(object->x, object->y);
        tooltip->set_x(tooltip->x + dx);
        tooltip->set_y(tooltip->y + dy);
        return;
    }

    current = index;
    if (!e->data) e->data = std::make_shared<TooltipData>();
    TooltipData& d = *e->data;
    // Done once per data object; later shows reuse the completed style.
    if (d.init != true) {
        d.style = PixUITooltip::styleFix(d.style, defaultStyle);
        d.init = true;
    }

    bool autoSizeVertical = true, autoSizeHorizontal = true;
    if (d.style) {
        tooltip->set_style(d.style);
        // A flag the style leaves unset counts as off, whereas without a style both are on.
        autoSizeVertical = d.style->autoSizeVertical.value_or(false);
        autoSizeHorizontal = d.style->autoSizeHorizontal.value_or(false);
    }
    if (d.anchor)
        tooltip->set_anchor(d.anchor);
    else if (defaultAnchor)
        tooltip->set_anchor(defaultAnchor);

    if (state) state->add(tooltip);
    if (subState) subState->add(tooltip);

    tooltip->show(object, d.title, d.body, autoSizeVertical, autoSizeHorizontal);

    // A fixed position counts only with both an object and an anchor. It is applied after the
    // layout, because it overrides the place next to the widget and anchoring needs the final
    // size.
    const bool fixed = fixedPosition && fixedPosition->object && fixedPosition->anchor;
    if (fixed) fixedPosition->anchor->anchorThing(*tooltip, *fixedPosition->object);

    if (autoFlipAnchor) {
        const Anchor::Ptr anchor = fixedPosition ? fixedPosition->anchor : nullptr;
        // The flip changes only the anchor, so the tooltip has to be placed again afterwards. The
        // new place is not tested for overflow a second time.
        if (checkAutoFlip(tooltip, anchor)) {
            if (fixed) {
                fixedPosition->anchor->anchorThing(*tooltip, *fixedPosition->object);
            } else {
                // A shown arrow is turned to the flipped side, so that it points
                // at the widget. A hidden one stays where it was: turned, it
                // would still push the box off the widget by its width.
                if (showTooltipArrow) tooltip->set_anchor(tooltip->anchor);
                tooltip->show(object, d.title, d.body, autoSizeVertical, autoSizeHorizontal, showTooltipArrow);
            }
        }
    }

    // The starting point for the shifts made by later calls for the same entry.
    lastPosition->set(object->x, object->y);
    if (state)
        state->onShowTooltip(tooltip);
    else if (subState)
        subState->onShowTooltip(tooltip);
}

// Tests each axis against the screen edges separately. On a screen 800 wide, a tooltip at x 750
// with width 100 ends at 850 and flips horizontally; one ending exactly at 800 does not.
bool PixUITooltipManager::checkAutoFlip(const PixUITooltip::Ptr& tip, const Anchor::Ptr& anchor) {
    if (!tip) return false;
    const bool flipX = tip->x < 0 || tip->x + tip->get_width() > PixG::width;
    const bool flipY = tip->y < 0 || tip->y + tip->get_height() > PixG::height;
    if (!flipX && !flipY) return false;
    const Anchor::Ptr target = anchor ? anchor : tip->anchor;
    if (!target) return false;
    // The return value is dropped, so the flip reaches the caller through the anchor object
    // itself.
    target->getFlipped(flipX, flipY, target);
    return true;
}

void PixUITooltipManager::hide(int index) {
    // Does nothing for an entry that is not shown, which lets update call this freely for each
    // idle entry.
    if (index != current || index < 0) return;
    tooltip->hide();
    if (state) state->remove(tooltip, true);
    if (subState) subState->remove(tooltip, true);
    // The manager keeps the tooltip object for the next show; only the index is reset.
    current = -1;
}

void PixUITooltipManager::hideCurrent() {
    if (current >= 0) hide(current);
}

void PixUITooltipManager::showTooltipFor(const std::shared_ptr<PixObject>& thing, bool showIt) {
    const int index = findThing(thing);
    if (index < 0) return;
    if (showIt) {
        // Makes show take the full path with a new layout, even if this entry is already
        // displayed. Unless the entry is sticky, the next update hides it again when the mouse is
        // not on its button.
        current = -1;
        show(index);
    } else {
        hide(index);
    }
}

bool PixUITooltipManager::enableTooltipFor(const std::shared_ptr<PixObject>& thing, bool enabled) {
    const int index = findThing(thing);
    if (index < 0) return false;
    // Takes effect at the next update, which hides a disabled entry and clears its rest time.
    list[index]->enabled = enabled;
    return true;
}

void PixUITooltipManager::stickyTooltipFor(const std::shared_ptr<PixObject>& thing, bool sticky) {
    const int index = findThing(thing);
    // When this is switched off with the mouse elsewhere, the next update hides the tooltip.
    if (index >= 0) list[index]->sticky = sticky;
}

int PixUITooltipManager::findThing(const std::shared_ptr<PixObject>& thing) const {
    // Entries of directly registered buttons have a null object, so a null argument would match
    // the first of them.
    if (!thing) return -1;
    auto* button = dynamic_cast<IPixUIButton*>(thing.get());
    for (size_t i = 0; i < list.size(); i++) {
        // Either the object or its hit-area button leads to the same entry.
        if (list[i]->obj == thing) return static_cast<int>(i);
        if (button && list[i]->btn.get() == button) return static_cast<int>(i);
    }
    return -1;
}

int PixUITooltipManager::findObj(const std::shared_ptr<PixObject>& object) const {
    if (!object) return -1;
    for (size_t i = 0; i < list.size(); i++)
        if (list[i]->obj == object) return static_cast<int>(i);
    return -1;
}

int PixUITooltipManager::findBtn(const IPixUIButton* button) const {
    if (!button) return -1;
    for (size_t i = 0; i < list.size(); i++)
        if (list[i]->btn.get() == button) return static_cast<int>(i);
    return -1;
}

bool PixUITooltipManager::doesCurrentTooltipBelongTo(const std::shared_ptr<PixBasic>& thing,
                                                     bool recursive) const {
    if (!thing) return false;
    // The lower bound matters because an index that was not found and current with nothing shown
    // are both -1.
    auto decides = [this](int index) { return index >= 0 && index == current; };
    if (auto group = std::dynamic_pointer_cast<PixUIGroup>(thing)) {
        const int index = findObj(group);
        // A group with an entry of its own is decided by that entry alone; its members are not
        // searched, even in a recursive call.
        if (index >= 0) return decides(index);
        if (!recursive) return false;
        for (const auto& member : group->get_members())
            if (member && doesCurrentTooltipBelongTo(member, true)) return true;
        return false;
    }
    if (auto* button = dynamic_cast<IPixUIButton*>(thing.get())) {
        const int index = findBtn(button);
        return index >= 0 && decides(index);
    }
    if (auto object = std::dynamic_pointer_cast<PixObject>(thing)) {
        const int index = findObj(object);
        return index >= 0 && decides(index);
    }
    return false;
}

PixUITooltipManager::FixedPositionPtr PixUITooltipManager::set_fixedPosition(FixedPositionPtr value) {
    fixedPosition = std::move(value);
    if (isVisible()) show(current);
    return fixedPosition;
}

bool PixUITooltipManager::set_showTooltipArrow(bool value) {
    showTooltipArrow = value;
    if (isVisible() && tooltip) {
        // The outline exists only if the first style had a border, hence the null test.
        if (tooltip->_arrowBkg) tooltip->_arrowBkg->set_visible(value);
        if (tooltip->_arrow) tooltip->_arrow->set_visible(value);
    }
    return value;
}

std::shared_ptr<PixUITooltipManager::CameraList> PixUITooltipManager::set_cameras(
    std::shared_ptr<CameraList> value) {
    if (tooltip) tooltip->set_cameras(value);
    // Moved last, since the tooltip needs the list first and the move empties value.
    return cameras = std::move(value);
}

void PixUITooltipManager::destroy() {
    // The entries are destroyed first, which also clears the anchor and style in their data. The
    // state and substate came in as plain pointers and are merely let go.
    PixDestroyUtil::destroyArray(list);
    tooltip = nullptr;
    lastPosition = nullptr;
    state = nullptr;
    subState = nullptr;
    defaultAnchor = nullptr;
    defaultStyle = nullptr;
}
