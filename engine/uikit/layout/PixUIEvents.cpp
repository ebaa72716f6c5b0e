// A layout's events and requests, passed on to its owner, its focus and its
// text lookups.
#include <algorithm>

#include "IFireTongue.h"
#include "PixUI.h"
#include "PixUIDetail.h"

// Passes a layout's events and requests up to its owner, hands focus changes and language changes
// to its members, and looks up texts. "post_load" is the one event that goes down instead, to the
// nested layouts in the asset index. Focus on a drop-down menu suppresses the other members until
// it is lost. The language object given to set_tongue is the same one getText asks first, and it
// is handed on to layouts nested at any depth.
void PixUI::getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                     const Dynamic& params) {
    std::shared_ptr<IEventGetter> owner = _ptr.lock();
    if (!owner) return;
    if (name != "post_load") {
        owner->getEvent(name, sender, data, params);
        return;
    }
    // "post_load" travels down the nesting only: the owner is the layout that
    // sent it, and telling it would send it down again without end.
    if (_passingPostLoad || !_asset_index) return;
    // Marks this layout as busy, so a "post_load" that comes back to it during the loop is
    // ignored.
    _passingPostLoad = true;
    const void* from = identity(sender.object().get());
    // One layout can be listed under several keys; remembering its address makes sure it is told
    // once.
    std::vector<const void*> told;
    for (const std::string& key : _asset_index->keys()) {
        // The index and the entry are looked up afresh for each key, because a layout told earlier
        // in the loop may have changed them.
        const WidgetPtr* found = _asset_index ? _asset_index->find(key) : nullptr;
        auto nested = found ? std::dynamic_pointer_cast<PixUI>(*found) : nullptr;
        if (!nested || nested.get() == this) continue;
        const void* id = identity(nested.get());
        // The sender is skipped too, as it has already had the event.
        if (id == from || std::find(told.begin(), told.end(), id) != told.end()) continue;
        told.push_back(id);
        nested->getEvent("post_load", sender, data, Dynamic());
    }
    _passingPostLoad = false;
}

Dynamic PixUI::getRequest(const std::string& name, const Dynamic& sender, const Dynamic& data,
                          const Dynamic& params) {
    std::shared_ptr<IEventGetter> owner = _ptr.lock();
    return owner ? owner->getRequest(name, sender, data, params) : Dynamic();
}

PixUI::WidgetPtr PixUI::set_focus(const WidgetPtr& widget) {
    // The old widget is told while it is still the focus. Moving from one drop-down menu to
    // another thus lifts the first suppression before the second is applied.
    if (focus) onFocusLost(focus);
    focus = widget;
    if (widget) onFocus(widget);
    return widget;
}

void PixUI::onFocus(const WidgetPtr& widget) {
    if (!isDropDownMenu(basicOf(widget)) || !_sprites) return;
    // The focused menu itself is passed as the exception, so it stays usable while the others are
    // suppressed.
    auto except = std::dynamic_pointer_cast<PixBasic>(widget);
    for (size_t i = 0; i < _sprites->size(); i++) {
        PixGroup::Basic member = (*_sprites)[i];
        setWidgetSuppression(member, except, true);
    }
}

void PixUI::onFocusLost(const WidgetPtr& widget) {
    if (!isDropDownMenu(basicOf(widget)) || !_sprites) return;
    for (size_t i = 0; i < _sprites->size(); i++) {
        PixGroup::Basic member = (*_sprites)[i];
        setWidgetSuppression(member, nullptr, false);
    }
}

std::shared_ptr<IFireTongue> PixUI::set_tongue(std::shared_ptr<IFireTongue> value) {
    _ptr_tongue = std::move(value);
    if (_sprites) _tongueSet(*_sprites, _ptr_tongue);
    return _ptr_tongue;
}

void PixUI::_tongueSet(const PixGroup::Storage& list, const std::shared_ptr<IFireTongue>& tongue) {
    for (size_t i = 0; i < list.size(); i++) {
        PixGroup::Basic member = list[i];
        // A nested layout stores the language itself and carries on through its own members; a
        // plain group is only walked through. Empty slots fail both casts and are skipped.
        if (auto nested = std::dynamic_pointer_cast<PixUI>(member))
            nested->set_tongue(tongue);
        else if (auto group = std::dynamic_pointer_cast<PixUIGroup>(member); group && group->_sprites)
            _tongueSet(*group->_sprites, tongue);
    }
}

std::string PixUI::getText(const std::string& flag, const std::optional<std::string>& context, bool safe,
                           const std::optional<std::string>& code) {
    const std::string ctx = context.value_or("data");
    if (_ptr_tongue) return formatFromCode(_ptr_tongue->get(flag, ctx, safe), code);
    if (getTextFallback) return formatFromCode(getTextFallback(flag, ctx, safe), code);
    // With neither a language object nor a fallback, the flag itself is the text, and the format
    // code is not applied.
    return flag;
}
