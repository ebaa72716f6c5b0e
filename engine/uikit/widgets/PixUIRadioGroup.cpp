/*
 * Builds a column of check boxes that acts as one choice, and keeps ids, labels, active flags and
 * check boxes matched by index. updateRadios and loadGraphics both end in _refreshRadios, which
 * reuses the check boxes already made, adds missing ones and then applies styles through
 * updateActives. A click travels from the check box's callback to _onCheckBoxEvent and _onClick,
 * which moves the mark, calls the group's callback and then broadcasts. The selection setters move
 * the mark in the same way but report nothing. init has to run first, because it makes the list
 * that holds the check boxes.
 */
#include "PixUIRadioGroup.h"

#include <algorithm>
#include <cmath>

#include "BorderDef.h"
#include "FontDef.h"
#include "PixClass.h"
#include "PixTextAlign.h"
#include "PixUI.h"
#include "PixUIAssets.h"
#include "U.h"
#include "WidgetArgs.h"
#include "displaykit/text/TextFormat.h"

const PixClass &PixUIRadioGroup::staticClass() {
    // Built on the first call and kept in a static, so each later call returns the same
    // description.
    static const PixClass &cls =
        PixClass::define<PixUIRadioGroup>("pix.addons.ui.PixUIRadioGroup")
            .extends<PixUIGroup>()
            .implements<IHasParams>()
            .implements<IPixUIClickable>()
            .property("clickable", &PixUIRadioGroup::get_clickable, &PixUIRadioGroup::set_clickable)
            .property("selectedId", &PixUIRadioGroup::get_selectedId, &PixUIRadioGroup::set_selectedId)
            .property("selectedLabel", &PixUIRadioGroup::get_selectedLabel,
                      &PixUIRadioGroup::set_selectedLabel)
            .property("selectedIndex", &PixUIRadioGroup::get_selectedIndex,
                      &PixUIRadioGroup::set_selectedIndex)
            .property("numRadios", &PixUIRadioGroup::get_numRadios)
            .field("skipButtonUpdate", &PixUIRadioGroup::skipButtonUpdate,
                   &PixUIRadioGroup::set_skipButtonUpdate)
            .field("params", &PixUIRadioGroup::params, &PixUIRadioGroup::set_params)
            .field("fixedSize", &PixUIRadioGroup::fixedSize)
            .field("_list", &PixUIRadioGroup::_list)
            .field("_box_asset", &PixUIRadioGroup::_box_asset)
            .field("_dot_asset", &PixUIRadioGroup::_dot_asset)
            .field("_labels", &PixUIRadioGroup::_labels)
            .field("_ids", &PixUIRadioGroup::_ids)
            .field("_label_width", &PixUIRadioGroup::_label_width)
            .field("_width", &PixUIRadioGroup::_width)
            .field("_height", &PixUIRadioGroup::_height)
            .field("_y_space", &PixUIRadioGroup::_y_space)
            .field("_selected", &PixUIRadioGroup::_selected)
            .field("_clickable", &PixUIRadioGroup::_clickable)
            .method("loadGraphics", &PixUIRadioGroup::loadGraphics)
            .method("updateLabel", &PixUIRadioGroup::updateLabel)
            .method("updateId", &PixUIRadioGroup::updateId)
            .method("show", &PixUIRadioGroup::show)
            .method("updateRadios", &PixUIRadioGroup::updateRadios)
            .method("getLabel", &PixUIRadioGroup::getLabel)
            .method("getId", &PixUIRadioGroup::getId)
            .method("getIsVisible", &PixUIRadioGroup::getIsVisible)
            .method("setRadioActive", &PixUIRadioGroup::setRadioActive)
            .method("updateActives", &PixUIRadioGroup::updateActives)
            .customMethod("getRadios",
                          [](PixUIRadioGroup &g, const PixFunction::Args &) {
                              // Scripts get a fresh array of sprites, so pushing to it or removing
                              // from it leaves the group's own vector alone.
                              Dynamic out = Dynamic::array();
                              for (auto &r : g._list_radios)
                                  out.push(Dynamic(std::static_pointer_cast<PixSprite>(r)));
                              return out;
                          })
            .staticConstant("CLICK_EVENT", &PixUIRadioGroup::CLICK_EVENT)
            .constructor([](const PixFunction::Args &a) -> std::shared_ptr<PixUIRadioGroup> {
                // An index past the end reads as null, so a short argument list and an explicit
                // null both lead to the defaults below.
                auto arg = [&](size_t i) { return i < a.size() ? a[i] : Dynamic(); };
                // Anything but an array gives nullopt, which init turns into an empty list; array
                // elements are converted to text one by one.
                auto strings = [&](size_t i) -> std::optional<Strings> {
                    if (!arg(i).isArray()) return std::nullopt;
                    Strings out;
                    for (size_t k = 0; k < arg(i).size(); ++k) out.push_back(arg(i).at(k).toString());
                    return out;
                };
                auto num = [&](size_t i, double d) { return arg(i).isNull() ? d : arg(i).asFloat(); };
                auto integer = [&](size_t i, int d) { return arg(i).isNull() ? d : arg(i).asInt(); };
                std::optional<std::string> more;
                if (arg(9).isString()) more = arg(9).str();
                return make<PixUIRadioGroup>(num(0, 0), num(1, 0), strings(2), strings(3),
                                             WidgetArgs{a}.choiceCallback(4),
                                             num(5, 25), integer(6, 100), integer(7, 20), integer(8, 100),
                                             more, arg(10).as<PixPoint>(), arg(11).as<PixPoint>(),
                                             std::dynamic_pointer_cast<IPixUIButton>(arg(12).object()),
                                             std::dynamic_pointer_cast<IPixUIButton>(arg(13).object()));
            })
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUIRadioGroup)

void PixUIRadioGroup::init(double X, double Y, const std::optional<Strings> &Ids,
                           const std::optional<Strings> &Labels, Callback Callback_, double YSpace, int Width,
                           int Height, int LabelWidth, const std::optional<std::string> &MoreString,
                           PixPoint::Ptr PrevButtonOffset, PixPoint::Ptr NextButtonOffset,
                           PixUIList::Button PrevButton, PixUIList::Button NextButton) {
    // The defaults are set before the base init and the arguments only after it, so code run by
    // the base init meets defined values.
    _clickable = true;
    _y_space = 25;
    _selected = 0;
    _height = 20;
    _width = 100;
    _label_width = 100;
    fixedSize = false;
    // The group is built at 0, 0 and moved by set_x and set_y at the very end, so the first layout
    // in _refreshRadios starts from the origin whatever X and Y are.
    PixUIGroup::init(0, 0);
    _y_space = YSpace;
    _width = Width;
    _height = Height;
    _label_width = LabelWidth;
    const Strings ids = Ids.value_or(Strings{}), labels = Labels.value_or(Strings{});
    callback = std::move(Callback_);
    _list_radios.clear();
    _list_active.clear();
    _list = make<PixUIList>(0, 0, std::nullopt, 0, 0, MoreString, PixUIList::STACK_VERTICAL, 0,
                            PrevButtonOffset, NextButtonOffset, PrevButton, NextButton);
    add(_list);
    // This first pass makes the radios with the current asset names; loadGraphics then sets the
    // kit's images on them and lays them out a second time, reusing what was made here.
    updateRadios(ids, labels);
    loadGraphics();
    set_x(X);
    set_y(Y);
}

// --- Building and placing the radios.

void PixUIRadioGroup::updateRadios(const Strings &ids, const Strings &labels) {
    _ids = ids;
    _labels = labels;
    // All radios are hidden first and _refreshRadios shows again those that still have an id.
    // Radios are never removed: going from 4 ids to 2 leaves radios 2 and 3 hidden in the list,
    // and get_numRadios still answers 4.
    for (auto &radio : _list_radios)
        if (radio) radio->set_visible(false);
    _refreshRadios();
}

// Brings the check boxes in line with _ids and _labels: index i reuses radio i if there is one and
// makes it otherwise. It may be called repeatedly, and does nothing while there is no list, as
// after destroy.
void PixUIRadioGroup::_refreshRadios() {
    if (!_list) return;
    double runX = x, runY = y, right = 0, bottom = 0;
    // Raised while radios are added and moved, so the list does not have to lay itself out for
    // each one. It must be lowered again after the loop, so an early return in between would leave
    // it set.
    _list->_skipRefresh = true;
    // The group owns the radios and each radio owns its callback, so a strong pointer in that
    // callback would form a cycle and keep the group alive for good.
    std::weak_ptr<PixUIRadioGroup> weakGroup = sharedAs<PixUIRadioGroup>();
    for (size_t i = 0; i < _ids.size(); ++i) {
        const std::string &id = _ids[i];
        // An id without a label shows itself in angle brackets: ids "a", "b" with the single label
        // "One" give "One" and "<b>".
        const std::string label = i < _labels.size() ? _labels[i] : "<" + id + ">";
        PixUICheckBox::Ptr radio;
        if (i < _list_radios.size() && _list_radios[i]) {
            radio = _list_radios[i];
            radio->set_visible(true);
            radio->set_text(label);
            // The first radio stays where it is and becomes the anchor for the rest, so a column
            // that has been moved keeps its place on a refresh.
            if (i == 0) {
                runX = radio->x;
                runY = radio->y;
            } else {
                // Only the placed coordinate is cut to a whole number; the running one keeps its
                // fraction. From 10.5 with a spacing of 25.5 the next radios land at 36 and 61
                // (from 61.5).
                radio->set_x(std::trunc(runX));
                radio->set_y(std::trunc(runY));
            }
        } else {
            radio = make<PixUICheckBox>(0, 0, PixGraphicSource(PixUIAssets::ensure(_box_asset)),
                                        PixGraphicSource(PixUIAssets::ensure(_dot_asset)), label,
                                        _label_width, Dynamic::array({Dynamic(id), Dynamic(false)}));
            // The group reports the click itself in _onClick, so the check box must not broadcast
            // one of its own.
            radio->broadcastToPixUI = false;
            std::weak_ptr<PixUICheckBox> weakRadio = radio;
            // The callback carries no index or id; _onClick finds the radio by pointer and looks
            // its id up at that moment, so later changes to _ids need no new callback.
            radio->callback = [weakGroup, weakRadio] {
                auto group = weakGroup.lock();
                auto check = weakRadio.lock();
                if (group && check) group->_onCheckBoxEvent(check);
            };
            _list->add(radio);
            radio->set_x(std::trunc(runX));
            radio->set_y(std::trunc(runY));
            radio->set_text(label);
            // Later radios take style, size and text offset from the first one, so restyling the
            // first also shapes those added afterwards. The first radio of all has nothing to copy
            // and keeps its own look.
            if (!_list_radios.empty() && _list_radios[0]) {
                const auto &first = _list_radios[0];
                radio->button->copyStyle(first->button);
                // Without a style set from outside, the look of the first radio is captured once,
                // when a further radio is made. The new radio is not in _list_radios yet; it gets
                // the style from the updateActives at the end.
                if (!activeStyle) {
                    activeStyle = makeActiveStyle();
                    updateActives();
                }
                radio->button->set_width(first->button->get_width());
                radio->button->set_height(first->button->get_height());
                radio->set_textX(first->textX);
                radio->set_textY(first->textY);
            }
            // Both vectors grow together, which keeps an active flag at the same index as its
            // radio. A new radio starts active.
            _list_radios.push_back(radio);
            _list_active.push_back(true);
        }
        right = std::max(right, runX + radio->get_width());
        bottom = std::max(bottom, runY + radio->get_height());
        runY += _y_space;
    }
    // Without a fixed size the list is grown to hold the column plus a margin of 5. With the group
    // at the origin, three radios 20 high and 25 apart end at 70, so the list becomes at least 75
    // high. It is never shrunk here.
    if (!fixedSize) {
        const double w = right + 5, h = bottom + 5;
        if (_list->get_width() < w) _list->set_width(w);
        if (_list->get_height() < h) _list->set_height(h);
        set_width(w);
        set_height(h);
    }
    _list->_skipRefresh = false;
    // With a fixed size the set of radios that fit may have changed, so the list is refreshed
    // once, after the flag is lowered.
    if (fixedSize) _list->refreshList();
    updateActives();
}

// The names are stored as well as loaded, so radios made later use the same images. Leaving out an
// argument returns that image to the kit's default rather than keeping the current one.
void PixUIRadioGroup::loadGraphics(const std::optional<std::string> &box,
                                   const std::optional<std::string> &dot) {
    _box_asset = box.value_or("pix/pix-ui/img/radio.png");
    _dot_asset = dot.value_or("pix/pix-ui/img/radio_dot.png");
    for (auto &radio : _list_radios) {
        if (!radio) continue;
        if (radio->box) radio->box->loadGraphic(PixGraphicSource(PixUIAssets::ensure(_box_asset)), true);
        if (radio->mark) radio->mark->loadGraphic(PixGraphicSource(PixUIAssets::ensure(_dot_asset)));
    }
    _refreshRadios();
}

// --- Styles and activity.

void PixUIRadioGroup::updateActives() {
    // A radio without a flag counts as inactive. The active state is set before the style is
    // applied, and a null style leaves the radio's look as it is.
    for (size_t i = 0; i < _list_radios.size(); ++i) {
        auto &radio = _list_radios[i];
        if (!radio) continue;
        const bool active = i < _list_active.size() && _list_active[i];
        radio->set_active(active);
        if (!active && inactiveStyle) inactiveStyle->applyToCheck(*radio);
        if (active && activeStyle) activeStyle->applyToCheck(*radio);
    }
}

// Takes a snapshot of the first radio's label: font, alignment, colour and border. It returns null
// when there is no first radio, button or label, so callers must accept null; alignment stays
// unset if the label has no default format.
CheckStyle::Ptr PixUIRadioGroup::makeActiveStyle() {
    if (_list_radios.empty() || !_list_radios[0] || !_list_radios[0]->button ||
        !_list_radios[0]->button->label)
        return nullptr;
    auto &text = *_list_radios[0]->button->label;
    std::optional<std::string> align;
    if (text._defaultFormat) align = PixTextAlign::fromDisplayKit(text._defaultFormat->align);
    return std::make_shared<CheckStyle>(
        PixColor(0xffffff), FontDef::copyFromPixText(text), align, text.color,
        std::make_shared<BorderDef>(text.borderStyle, text.borderColor, text.borderSize, text.borderQuality));
}

CheckStyle::Ptr PixUIRadioGroup::set_activeStyle(const CheckStyle::Ptr &style) {
    // The style is applied at once to the radios whose flag matches. Passing null only stops
    // further styling and does not undo what was applied before.
    activeStyle = style;
    updateActives();
    return activeStyle;
}

CheckStyle::Ptr PixUIRadioGroup::set_inactiveStyle(const CheckStyle::Ptr &style) {
    inactiveStyle = style;
    updateActives();
    return inactiveStyle;
}

void PixUIRadioGroup::setRadioActive(int i, bool active) {
    // An index out of range changes no flag, but the states and styles are still applied again to
    // all radios.
    if (i >= 0 && i < int(_list_active.size())) _list_active[size_t(i)] = active;
    updateActives();
}

// Sets the flag that _onClick tests and gives every radio the same active state directly.
// _list_active is not changed, so the next updateActives goes by the individual flags again.
bool PixUIRadioGroup::set_clickable(bool b) {
    _clickable = b;
    for (auto &radio : _list_radios)
        if (radio) radio->set_active(b);
    return _clickable;
}

bool PixUIRadioGroup::set_skipButtonUpdate(bool b) {
    skipButtonUpdate = b;
    for (auto &radio : _list_radios)
        if (radio) radio->set_skipButtonUpdate(b);
    return skipButtonUpdate;
}

Dynamic PixUIRadioGroup::set_params(const Dynamic &p) {
    // Kept only to be sent along with the click event.
    params = p;
    return params;
}

// The size reaches the list only when fixedSize is set. Otherwise the list is sized in
// _refreshRadios, and the value is simply handed back; set_height works the same way.
double PixUIRadioGroup::set_width(double value) {
    if (fixedSize && _list) _list->set_width(value);
    return value;
}

double PixUIRadioGroup::set_height(double value) {
    if (fixedSize && _list) _list->set_height(value);
    return value;
}

// --- Selection.

void PixUIRadioGroup::_onCheckBoxEvent(const PixUICheckBox::Ptr &check) { _onClick(check, true); }

// Moves the mark to the clicked radio and returns whether the click was accepted. With doCallback
// false the selection changes silently.
bool PixUIRadioGroup::_onClick(const PixUICheckBox::Ptr &check, bool doCallback) {
    if (!_clickable) {
        // The click already flipped that radio's own mark: flip it back, so the
        // marks still show the selection.
        if (check) check->set_checked(!check->checked);
        return false;
    }
    // Keeps the group alive until the end of the method, so _destroyed and the fields below can
    // still be read if the callback drops the last outside reference.
    auto self = sharedAs<PixUIRadioGroup>();
    for (size_t i = 0; i < _list_radios.size(); ++i) {
        auto &radio = _list_radios[i];
        if (!radio) continue;
        radio->set_checked(false);
        if (radio == check) {
            _selected = int(i);
            radio->set_checked(true);
        }
    }
    if (!doCallback) return true;
    // _selected may have no id when there are more radios than ids. The event then carries null,
    // while the callback, which takes a plain string, gets a fallback.
    const std::optional<std::string> id = getId(_selected);
    // The callback may destroy the group: it runs held, and a destroyed group
    // reports nothing more.
    callback.callHeld(id.value_or(""));
    if (_destroyed) return true;
    if (broadcastToPixUI)
        PixUI::event(CLICK_EVENT, Dynamic(std::static_pointer_cast<PixSprite>(self)),
                     id ? Dynamic(*id) : Dynamic(), params);
    return true;
}

// Selects by position without a callback or event. An index out of range clears the marks and
// gives -1: with 3 radios, 3 and -1 both mean no selection. Hidden radios count as positions too.
int PixUIRadioGroup::set_selectedIndex(int i) {
    _selected = i;
    for (size_t k = 0; k < _list_radios.size(); ++k) {
        if (!_list_radios[k]) continue;
        _list_radios[k]->set_checked(false);
        if (int(k) == i) _list_radios[k]->set_checked(true);
    }
    if (i >= 0 && i < get_numRadios()) return i;
    _selected = -1;
    return -1;
}

// Clears the selection, then looks for the id; without a match nothing stays selected and the
// result is nullopt. Ids should be distinct, since the search goes on after a match and the last
// one sets _selected.
std::optional<std::string> PixUIRadioGroup::set_selectedId(const std::optional<std::string> &value) {
    _selected = -1;
    for (size_t k = 0; k < _list_radios.size(); ++k) {
        if (!_list_radios[k]) continue;
        _list_radios[k]->set_checked(false);
        const std::optional<std::string> id =
            k < _ids.size() ? std::optional<std::string>(_ids[k]) : std::nullopt;
        if (id == value) {
            _selected = int(k);
            _list_radios[k]->set_checked(true);
        }
    }
    return getId(_selected);
}

// Works as set_selectedId does, but compares the stored labels. A label shown in brackets for want
// of a stored one is not found by that text.
std::optional<std::string> PixUIRadioGroup::set_selectedLabel(const std::optional<std::string> &value) {
    _selected = -1;
    for (size_t k = 0; k < _list_radios.size(); ++k) {
        if (!_list_radios[k]) continue;
        _list_radios[k]->set_checked(false);
        const std::optional<std::string> label =
            k < _labels.size() ? std::optional<std::string>(_labels[k]) : std::nullopt;
        if (label == value) {
            _selected = int(k);
            _list_radios[k]->set_checked(true);
        }
    }
    return getLabel(_selected);
}

// --- Labels, ids and visibility.

std::optional<std::string> PixUIRadioGroup::getLabel(int i) const {
    // An index of -1, meaning no selection, falls out here as nullopt, which is what
    // get_selectedLabel relies on; getId does the same for get_selectedId.
    if (i < 0 || i >= int(_labels.size())) return std::nullopt;
    return _labels[size_t(i)];
}

std::optional<std::string> PixUIRadioGroup::getId(int i) const {
    if (i < 0 || i >= int(_ids.size())) return std::nullopt;
    return _ids[size_t(i)];
}

bool PixUIRadioGroup::getIsVisible(int i) const {
    if (i < 0 || i >= get_numRadios() || !_list_radios[size_t(i)]) return false;
    return _list_radios[size_t(i)]->visible;
}

bool PixUIRadioGroup::updateLabel(int i, const std::string &label) {
    if (i < 0 || i >= get_numRadios()) return false;
    // Radios can outnumber labels, so the vector is grown first. With one label and i = 3 it
    // becomes 4 long, and entries 1 and 2 now exist without text, so a refresh no longer shows
    // their ids in brackets.
    if (int(_labels.size()) <= i) _labels.resize(size_t(i) + 1);
    _labels[size_t(i)] = label;
    auto &radio = _list_radios[size_t(i)];
    if (radio) {
        if (radio->button) radio->button->set_width(_label_width);
        radio->set_text(label);
    }
    return true;
}

bool PixUIRadioGroup::updateId(int i, const std::string &id) {
    if (i < 0 || i >= get_numRadios()) return false;
    if (int(_ids.size()) <= i) _ids.resize(size_t(i) + 1);
    // Storing the id is enough: a click reads it from _ids when it happens, so the next report
    // already carries the new one.
    _ids[size_t(i)] = id;
    return true;
}

void PixUIRadioGroup::show(bool visible) {
    // Goes over the list's members rather than _list_radios, so whatever else the list holds is
    // switched too.
    if (!_list || !_list->_sprites) return;
    for (size_t i = 0; i < _list->_sprites->size(); ++i)
        if (auto member = (*_list->_sprites)[i]) member->set_visible(visible);
}

PixPoint::Ptr PixUIRadioGroup::setLineScroll(int firstLine, std::optional<int> lines) {
    if (!_list) return PixPoint::get(0, 0);
    _list->set_scrollIndex(firstLine);
    // The extra 1 goes on top of the rows: 4 lines at a spacing of 25 ask for a height of 101.
    // set_height passes this on only when fixedSize is set.
    if (lines && _list->stacking == PixUIList::STACK_VERTICAL) set_height(*lines * _y_space + 1);
    return PixPoint::get(_list->amountPrevious, _list->amountNext);
}

void PixUIRadioGroup::destroy() {
    if (_destroyed) return;
    // Set before anything is released, so a repeated call returns at once and a click whose
    // callback destroyed the group can tell and stop.
    _destroyed = true;
    callback = nullptr;
    _list_active.clear();
    U::clearArray(_list_radios);
    // A null list is what _refreshRadios, show, set_width, set_height and setLineScroll test for,
    // so calls arriving after this do no harm to freed widgets.
    _list = nullptr;
    _ids.clear();
    _labels.clear();
    PixUIGroup::destroy();
}
