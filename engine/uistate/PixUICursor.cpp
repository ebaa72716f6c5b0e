/*
 * Keeps lists of widgets and places a finger sprite beside the one at location in the list at
 * listIndex. Widgets come in through addWidget, addWidgetList or addWidgetsFromUI and are kept in
 * _lists sorted visible first; _widgets shares the vector of the current entry. The setters of
 * location and listIndex end in _updateCursor, which takes _widgets again from listIndex, anchors
 * the sprite to the widget and flips it at the screen edges. A negative location means that
 * nothing is pointed at and hides the cursor. init has to run first, since it makes the first list
 * entry and the anchor.
 */
#include "PixUICursor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "ICursorPointable.h"
#include "IPixUIWidget.h"
#include "PixBaseMultiInput.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixG.h"
#include "PixGamepad.h"
#include "PixMouse.h"
#include "PixNumber.h"
#include "PixReflect.h"
#include "PixUI.h"
#include "PixUIAssets.h"
#include "PixUICheckBox.h"
#include "PixUIGroup.h"
#include "PixUIMouse.h"

const PixClass& PixUICursor::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixUICursor>("pix.addons.ui.PixUICursor")
            .extends<PixUISprite>()
            .staticConstant("KEYS_TAB", &PixUICursor::KEYS_TAB)
            .staticConstant("KEYS_WASD", &PixUICursor::KEYS_WASD)
            .staticConstant("KEYS_ARROWS", &PixUICursor::KEYS_ARROWS)
            .staticConstant("KEYS_NUMPAD", &PixUICursor::KEYS_NUMPAD)
            .staticConstant("GAMEPAD_DPAD", &PixUICursor::GAMEPAD_DPAD)
            .staticConstant("GAMEPAD_LEFT_STICK", &PixUICursor::GAMEPAD_LEFT_STICK)
            .staticConstant("GAMEPAD_RIGHT_STICK", &PixUICursor::GAMEPAD_RIGHT_STICK)
            .staticConstant("GAMEPAD_SHOULDER_BUTTONS", &PixUICursor::GAMEPAD_SHOULDER_BUTTONS)
            .staticConstant("INPUT_NONE", &PixUICursor::INPUT_NONE)
            .staticConstant("INPUT_KEYS", &PixUICursor::INPUT_KEYS)
            .staticConstant("INPUT_GAMEPAD", &PixUICursor::INPUT_GAMEPAD)
            .field("wrap", &PixUICursor::wrap)
            .field("location", &PixUICursor::location, &PixUICursor::set_location)
            .field("listIndex", &PixUICursor::listIndex, &PixUICursor::set_listIndex)
            .field("ignoreNextInput", &PixUICursor::ignoreNextInput)
            .property("gamepad", &PixUICursor::get_gamepad, &PixUICursor::set_gamepad)
            .field("_gamepad", &PixUICursor::_gamepad)
            .field("dispatchEvents", &PixUICursor::dispatchEvents)
            .field("inputMethod", &PixUICursor::inputMethod)
            .field("lastMouseX", &PixUICursor::lastMouseX)
            .field("lastMouseY", &PixUICursor::lastMouseY)
            .field("_clickPressed", &PixUICursor::_clickPressed)
            .field("_defaultCode", &PixUICursor::_defaultCode)
            .field("_clickTime", &PixUICursor::_clickTime)
            .method("setDefaultKeys", &PixUICursor::setDefaultKeys)
            .method("findVisibleLocation", &PixUICursor::findVisibleLocation)
            .method("jumpToXY", &PixUICursor::jumpToXY)
            .method("clearWidgets", &PixUICursor::clearWidgets)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUICursor)

void PixUICursor::init(Callback Callback, int InputMethod, int DefaultKeys, const std::optional<std::string>& Asset) {
    // Input stays at INPUT_NONE while the sprite is being set up; the requested method is stored
    // after PixUISprite::init.
    inputMethod = INPUT_NONE;
    _clickTime = 0;
    _clickPressed = false;
    lastMouseX = lastMouseY = 0;
    dispatchEvents = true;
    gamepadAutoConnect = GamepadAutoConnectPreference::FirstActive();
    listIndex = 0;
    location = -1;
    wrap = true;

    // A given asset wins. Otherwise the screen height decides: 400 or more takes the big finger,
    // 399 the small one.
    std::string image = Asset ? *Asset
                        : PixG::height >= 400 ? PixUIAssets::IMG_FINGER_BIG
                                              : PixUIAssets::IMG_FINGER_SMALL;
    PixUIAssets::ensure(image);
    PixUISprite::init(0, 0, image);

    inputMethod = InputMethod;
    _lists.clear();
    // One empty entry stands in until widgets arrive, so _lists[0] can be read at once. _widgets
    // shares its vector, so a widget added through _widgets is in the entry too.
    _lists.push_back(WidgetListEntry{0, 0, 0, 0, std::make_shared<WidgetList>()});
    _widgets = _lists[0].widgets;
    // _updateCursor uses the anchor without a null test once it has a target, so the anchor must
    // exist before a widget is pointed at.
    anchor = std::make_shared<Anchor>(-2, 0, Anchor::LEFT, Anchor::CENTER, Anchor::RIGHT, Anchor::CENTER);
    setDefaultKeys(DefaultKeys);
    callback = std::move(Callback);
    // A zero scroll factor holds the finger still on the screen until _updateCursor copies the
    // factor of a widget.
    if (scrollFactor) scrollFactor->set(0, 0);

    // The cursor needs a PixUIMouse. One already installed is shared; otherwise a new one takes
    // over the old mouse's cursor container and becomes the global mouse. With no mouse at all,
    // _newMouse stays null.
    if (PixG::mouse) {
        if (auto existing = std::dynamic_pointer_cast<PixUIMouse>(PixG::mouse)) {
            _newMouse = existing;
        } else {
            _newMouse = make<PixUIMouse>(PixG::mouse->cursorContainer);
            PixG::set_mouse(_newMouse);
        }
    } else {
        _newMouse = nullptr;
    }
}

// --- Widget fields by name

Dynamic PixUICursor::widgetField(const Widget& widget, const char* name) {
    // Widgets are read by field name through reflection, as the interface pointer alone does not
    // give x, y or ID here. A null or unreflected widget yields an empty value.
    auto object = std::dynamic_pointer_cast<PixReflectable>(widget);
    if (!object) return Dynamic();
    return PixReflect::getField(*object, name);
}

bool PixUICursor::isInvisible(const Widget& widget) {
    Dynamic v = widgetField(widget, "visible");
    // Hidden means a visible field that holds false; a widget without such a field counts as
    // visible.
    return v.isBool() && !v.asBool();
}

namespace {
bool visibleOf(const PixUICursor::Widget& w) { return !PixUICursor::isInvisible(w); }

// Less-than on two stored values; values that are not numbers do not order.
int compareField(const Dynamic& a, const Dynamic& b) {
    if (!a.isNumber() || !b.isNumber()) return 0;
    if (a.asFloat() < b.asFloat()) return -1;
    if (b.asFloat() < a.asFloat()) return 1;
    return 0;
}

int compareVisible(const PixUICursor::Widget& a, const PixUICursor::Widget& b) {
    const bool va = visibleOf(a), vb = visibleOf(b);
    if (va && !vb) return -1;
    if (!va && vb) return 1;
    return 0;
}

template <class T, class Cmp>
void sortWith(std::vector<T>& list, Cmp cmp) {
    // The sort is stable, so widgets that compare equal keep the order in which they were added.
    std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) { return cmp(a, b) < 0; });
}
}  // namespace

// Reading order: hidden widgets go last, then y decides, then x. A widget at (50, 10) comes before
// one at (0, 20), since x counts just for equal y.
int PixUICursor::_sortXYVisible(const Widget& a, const Widget& b) {
    if (int v = compareVisible(a, b)) return v;
    if (int c = compareField(widgetField(a, "y"), widgetField(b, "y"))) return c;
    return compareField(widgetField(a, "x"), widgetField(b, "x"));
}

int PixUICursor::_sortIDVisible(const Widget& a, const Widget& b) {
    if (int v = compareVisible(a, b)) return v;
    return compareField(widgetField(a, "ID"), widgetField(b, "ID"));
}

int PixUICursor::_sortXYWidgetList(const WidgetListEntry& a, const WidgetListEntry& b) {
    if (a.y < b.y) return -1;
    if (b.y < a.y) return 1;
    if (a.x < b.x) return -1;
    if (b.x < a.x) return 1;
    return 0;
}

// --- Lists

void PixUICursor::addWidget(const Widget& widget) {
    if (!widget || !_widgets) return;
    // A pointable widget is added whole, even if it is also a group. A group that is not pointable
    // is opened and its members are added one by one, nested groups included; other widgets are
    // passed over.
    if (dynamic_cast<ICursorPointable*>(widget.get())) {
        _widgets->push_back(widget);
    } else if (auto group = std::dynamic_pointer_cast<PixUIGroup>(widget)) {
        const auto& members = group->get_members();
        for (size_t i = 0; i < members.size(); i++)
            if (auto w = std::dynamic_pointer_cast<IPixUIWidget>(members[i])) addWidget(w);
    }
    sortWith(*_widgets, _sortXYVisible);
}

void PixUICursor::addWidgetList(const WidgetList& widgets) {
    // Compares addresses, not contents: a list that the cursor itself already holds is not added
    // again.
    for (const auto& entry : _lists)
        if (entry.widgets.get() == &widgets) return;
    // The limits start at infinity so that the first number found replaces them. Widgets at x 10
    // with width 80 and x 50 with width 100 give left 10, right 150 and an entry width of 140.
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = -left, bottom = -left;
    for (const auto& w : widgets) {
        Dynamic wx = widgetField(w, "x"), wy = widgetField(w, "y");
        if (wx.isNumber() && wx.asFloat() < left) left = wx.asFloat();
        if (wy.isNumber() && wy.asFloat() < top) top = wy.asFloat();
        if (!w) continue;
        if (wx.isNumber() && wx.asFloat() + w->get_width() > right) right = wx.asFloat() + w->get_width();
        if (wy.isNumber() && wy.asFloat() + w->get_height() > bottom) bottom = wy.asFloat() + w->get_height();
    }
    // An empty list has no bounds; it sits at the origin.
    auto bound = [](double v) { return std::isfinite(v) ? PixNumber::toInt(v) : 0; };
    WidgetListEntry fresh{bound(left), bound(top), bound(right - left), bound(bottom - top),
                          std::make_shared<WidgetList>()};
    if (!std::isfinite(left) || !std::isfinite(right)) fresh.width = 0;
    if (!std::isfinite(top) || !std::isfinite(bottom)) fresh.height = 0;
    std::shared_ptr<WidgetList> target = fresh.widgets;
    // A sole empty entry, such as the one init makes, is replaced instead of being kept beside the
    // new list.
    if (_lists.size() == 1 && (!_lists[0].widgets || _lists[0].widgets->empty()))
        _lists[0] = fresh;
    else
        _lists.push_back(fresh);

    // addWidget appends to _widgets, so the new vector takes its place for the loop and the former
    // one is put back after it.
    std::shared_ptr<WidgetList> saved = _widgets;
    _widgets = target;
    for (const auto& w : widgets) addWidget(w);
    _widgets = saved;

    // Sorting by top and then left can move entries, so listIndex may name a different list
    // afterwards. addWidgetsFromUI sets it to 0 once its lists are in.
    sortWith(_lists, _sortXYWidgetList);
    for (auto& entry : _lists)
        if (entry.widgets) sortWith(*entry.widgets, _sortXYVisible);
}

void PixUICursor::addWidgetsFromUI(const std::shared_ptr<PixUI>& ui) {
    if (!ui) return;
    // A UI that brings its own cursor lists has them added as separate entries, and its members
    // are not walked. Without them, pointable members and groups go into the current list and
    // location is left as it was.
    if (ui->cursorLists) {
        for (const auto& list : *ui->cursorLists) addWidgetList(list);
        _widgets = _lists[0].widgets;
        location = _widgets && !_widgets->empty() ? 0 : -1;
        _updateCursor();
        listIndex = 0;
        location = _widgets && !_widgets->empty() ? 0 : -1;
        _updateCursor();
        _updateCursor();
        return;
    }
    const auto& members = ui->get_members();
    for (size_t i = 0; i < members.size(); i++) {
        auto w = std::dynamic_pointer_cast<IPixUIWidget>(members[i]);
        if (!w) continue;
        if (dynamic_cast<ICursorPointable*>(w.get()) || std::dynamic_pointer_cast<PixUIGroup>(w)) addWidget(w);
    }
}

bool PixUICursor::removeWidget(const Widget& widget, WidgetList* list) {
    if (!list) list = _widgets.get();
    if (!list) return false;
    // Takes out the first match alone and does not move location, so the same index may name
    // another widget afterwards.
    auto it = std::find(list->begin(), list->end(), widget);
    if (it == list->end()) return false;
    list->erase(it);
    sortWith(*list, _sortXYVisible);
    return true;
}

void PixUICursor::clearWidgets() {
    // Empties the vector in place, so the entry in _lists that shares it is emptied too.
    // getCurrentWidget then answers null through its range check.
    if (_widgets) _widgets->clear();
}

namespace {
// Every widget a group holds, its groups' widgets among them.
void collectWidgets(const PixUIGroup& group, std::unordered_set<const IPixUIWidget*>& out) {
    const auto& members = group.get_members();
    for (size_t i = 0; i < members.size(); i++) {
        auto* widget = dynamic_cast<IPixUIWidget*>(members[i].get());
        if (!widget) continue;
        out.insert(widget);
        if (auto* inner = dynamic_cast<PixUIGroup*>(widget)) collectWidgets(*inner, out);
    }
}
}  // namespace

// Drops the widgets of a UI from the lists, matched by address. It gathers them from the UI's
// present members and cursor lists, so it has to be called while the UI still holds the widgets to
// be dropped.
void PixUICursor::forgetWidgetsOf(const std::shared_ptr<PixUI>& ui) {
    if (!ui) return;
    std::unordered_set<const IPixUIWidget*> own;
    collectWidgets(*ui, own);
    if (ui->cursorLists)
        for (const auto& list : *ui->cursorLists)
            for (const auto& w : list) {
                if (!w) continue;
                own.insert(w.get());
                if (auto* inner = dynamic_cast<PixUIGroup*>(w.get())) collectWidgets(*inner, own);
            }
    for (auto entry = _lists.begin(); entry != _lists.end();) {
        WidgetList* widgets = entry->widgets.get();
        // Entries that were empty beforehand stay. Just those emptied by the removal below are
        // erased, and erase returns the next entry to go on with.
        if (!widgets || widgets->empty()) {
            ++entry;
            continue;
        }
        widgets->erase(std::remove_if(widgets->begin(), widgets->end(),
                                      [&](const Widget& w) { return own.count(w.get()) != 0; }),
                       widgets->end());
        entry = widgets->empty() ? _lists.erase(entry) : entry + 1;
    }
    // Restores the rule that _lists has a first entry, which addWidgetsFromUI reads without a
    // test.
    if (_lists.empty()) _lists.push_back(WidgetListEntry{0, 0, 0, 0, std::make_shared<WidgetList>()});
    listIndex = 0;
    // The old index could now name an unrelated widget, so nothing is pointed at and _updateCursor
    // hides the finger.
    location = -1;
    _updateCursor();
}

void PixUICursor::walkRebuiltUI(const std::shared_ptr<PixUI>& ui) {
    addWidgetsFromUI(ui);
    // The search comes second because the widgets must be in the list first, and addWidgetsFromUI
    // does not choose a location when the UI has no cursor lists.
    findVisibleLocation(0);
}

// A null list stands for the current one. Both orders put hidden widgets last; they differ in
// sorting the rest by position or by ID.
void PixUICursor::sortWidgets(SortMethod method, WidgetList* list) {
    if (!list) list = _widgets.get();
    if (!list) return;
    if (method == SortMethod::XY)
        sortWith(*list, _sortXYVisible);
    else
        sortWith(*list, _sortIDVisible);
}

PixUICursor::Widget PixUICursor::getCurrentWidget() const {
    if (!_widgets || location < 0 || location >= static_cast<int>(_widgets->size())) return nullptr;
    return (*_widgets)[static_cast<size_t>(location)];
}

int PixUICursor::set_location(int i) {
    const int length = _widgets ? static_cast<int>(_widgets->size()) : 0;
    // Only the upper end is clamped: 7 in a list of three becomes 2, and in an empty list it
    // becomes -1. A negative index passes through and hides the cursor.
    location = i < length ? i : length - 1;
    _updateCursor();
    return location;
}

int PixUICursor::set_listIndex(int i) {
    const int last = static_cast<int>(_lists.size()) - 1;
    // Clamps to the existing lists: with three of them, 5 becomes 2 and -1 becomes 0. With none,
    // last is -1 and the outer max still gives 0, for which _updateCursor finds no list.
    listIndex = std::max(0, std::min(i, last));
    location = _widgets && !_widgets->empty() ? 0 : -1;
    _updateCursor();
    _updateCursor();
    return listIndex;
}

// --- Placement

void PixUICursor::_updateCursor() {
    // _widgets is taken from listIndex on each call, so a value assigned to it elsewhere lasts
    // until the next placement.
    _widgets = listIndex >= 0 && listIndex < static_cast<int>(_lists.size())
                   ? _lists[static_cast<size_t>(listIndex)].widgets
                   : nullptr;
    if (location < 0 || !_widgets) {
        set_visible(false);
        return;
    }
    set_active(true);
    set_visible(true);
    if (location >= static_cast<int>(_widgets->size())) return;
    const Widget& widget = (*_widgets)[static_cast<size_t>(location)];
    if (!widget) return;
    // Copying the widget's scroll factor makes the finger scroll along with it. The values are
    // copied, so the two objects do not share one factor.
    if (auto sprite = std::dynamic_pointer_cast<PixSprite>(widget); sprite && sprite->scrollFactor && scrollFactor)
        scrollFactor->set(sprite->scrollFactor->x, sprite->scrollFactor->y);
    // A check box is pointed at through its box, not its label.
    std::shared_ptr<PixObject> target = std::dynamic_pointer_cast<PixObject>(widget);
    if (auto checkBox = std::dynamic_pointer_cast<PixUICheckBox>(widget); checkBox && checkBox->box)
        target = checkBox->box;
    if (!target) return;
    anchor->anchorThing(*this, *target);

    // A finger that would leave the screen goes to the widget's other side.
    bool flipH = false, flipV = false;
    // Tested after anchoring, as x and y are known only then. On a screen 640 wide, a finger 32
    // wide at x 620 reaches 652 and is flipped. The image is mirrored on an overflow even when
    // _flipAnchor leaves the position alone.
    if (x < 0) {
        _flipAnchor(Anchor::LEFT, *target);
        flipH = true;
    } else if (x + get_width() > PixG::width) {
        _flipAnchor(Anchor::RIGHT, *target);
        flipH = true;
    }
    if (y < 0) {
        _flipAnchor(Anchor::TOP, *target);
        flipV = true;
    } else if (y + get_height() > PixG::height) {
        _flipAnchor(Anchor::BOTTOM, *target);
        flipV = true;
    }
    set_flipX(flipH);
    set_flipY(flipV);
}

// Places the cursor by a mirrored copy of the anchor, kept in a slot for that side. The main
// anchor is not replaced, so the next _updateCursor starts again from the normal side.
void PixUICursor::_flipAnchor(const std::string& side, PixObject& target) {
    Anchor::Ptr* slot = nullptr;
    bool horizontal = true;
    if (side == Anchor::LEFT)
        slot = &_leftAnchor;
    else if (side == Anchor::RIGHT)
        slot = &_rightAnchor;
    else if (side == Anchor::TOP)
        slot = &_topAnchor, horizontal = false;
    else if (side == Anchor::BOTTOM)
        slot = &_bottomAnchor, horizontal = false;
    if (!slot || !anchor) return;
    const auto& mySide = horizontal ? anchor->x->side : anchor->y->side;
    // The flip applies when the anchor's own side is the one that left the screen; an anchor
    // centred on that axis stays put.
    if (mySide != side) return;
    *slot = anchor->getFlipped(horizontal, !horizontal, *slot);
    (*slot)->anchorThing(*this, target);
}

bool PixUICursor::set_visible(bool value) { return visible = value; }

void PixUICursor::destroy() {
    // A second call returns here, before anything is released twice.
    if (destroyed_) return;
    destroyed_ = true;
    // A press still held hands the pointer back before the cursor lets go of it.
    if (_newMouse && !_newMouse->updateGlobalScreenPosition) releaseMouse();
    PixUISprite::destroy();
    // The shared mouse stays installed for others; the cursor gives up its own reference and does
    // not destroy it.
    if (PixG::mouse && PixG::mouse == std::static_pointer_cast<PixMouse>(_newMouse)) _newMouse = nullptr;
    // The bindings in each list are destroyed along with the list, so binding objects must not be
    // shared with code that outlives the cursor.
    for (Bindings* keys : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick}) {
        if (*keys) PixDestroyUtil::destroyArray(**keys);
        *keys = nullptr;
    }
    if (anchor) anchor->destroy();
    anchor = nullptr;
    // The vectors are shared, so they are emptied before being dropped; another holder then sees
    // an empty list. The widgets themselves are not destroyed here.
    for (auto& entry : _lists)
        if (entry.widgets) entry.widgets->clear();
    _lists.clear();
    _widgets = nullptr;
}
