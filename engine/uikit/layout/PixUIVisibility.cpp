// Showing and hiding a layout's widgets and groups, and their stacking order.
#include "IPixUIClickable.h"
#include "PixUI.h"
#include "PixUIDetail.h"
#include "U.h"

// Without an explicit active value, activity follows visibility. A missing index, an unknown key
// or a widget with no PixBasic behind it changes nothing.
void PixUI::showAsset(const std::string& key, bool visible, std::optional<bool> active) {
    if (!_asset_index) return;
    const WidgetPtr* found = _asset_index->find(key);
    PixBasic* basic = found ? basicOf(*found) : nullptr;
    if (!basic) return;
    basic->set_visible(visible);
    basic->set_active(active.value_or(visible));
}

void PixUI::showGroup(const std::string& key, bool visible, std::optional<bool> active) {
    PixUIGroup::Ptr group = getGroup(key, false);
    if (!group) return;
    group->set_visible(visible);
    group->set_active(active.value_or(visible));
}

// Takes one name, a comma-separated list, or "*" for all asset keys. Unlike showAsset, it leaves
// activity alone unless a value is given.
void PixUI::showThing(const std::string& id, bool visible, std::optional<bool> active) {
    if (id == "*") {
        // Skipping the key "*" keeps the recursion from calling itself without end.
        for (const std::string& key : getAssetKeys())
            if (key != "*") showThing(key, visible, active);
        return;
    }
    size_t start = 0;
    while (true) {
        size_t comma = id.find(',', start);
        std::string part = id.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        PixBasic* thing = nullptr;
        WidgetPtr widget = getAsset(part);
        // A widget hides a group of the same name. Names are looked up exactly as they stand
        // between the commas.
        PixUIGroup::Ptr group = widget ? nullptr : getGroup(part);
        if (widget)
            thing = basicOf(widget);
        else
            thing = group.get();
        if (thing) {
            thing->set_visible(visible);
            if (active) thing->set_active(*active);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

// Returns the new visibility, but false also when neither a widget nor a group has the key, so a
// false result does not prove that something was hidden.
bool PixUI::toggleShow(const std::string& key) {
    if (_asset_index)
        if (const WidgetPtr* found = _asset_index->find(key))
            if (PixBasic* basic = basicOf(*found)) {
                basic->set_visible(!basic->visible);
                return basic->visible;
            }
    if (PixUIGroup::Ptr group = getGroup(key, false)) {
        group->set_visible(!group->visible);
        return group->visible;
    }
    return false;
}

void PixUI::sendToBack(const std::string& key, bool recursive) {
    if (WidgetPtr widget = getAsset(key, recursive)) _sendTo(widget, -1);
}

void PixUI::sendToFront(const std::string& key, bool recursive) {
    if (WidgetPtr widget = getAsset(key, recursive)) _sendTo(widget, 1);
}

// A group that holds the widget goes before this layout's own list. Moving b in [a, b, c] gives
// [b, a, c] for -1 and [a, c, b] for 1; the other members keep their order.
void PixUI::_sendTo(const WidgetPtr& thing, int direction) {
    if (!thing) return;
    const void* object = identity(thing.get());
    PixGroup::Storage* list = nullptr;
    if (PixUIGroup::Ptr group = getAssetGroup(std::nullopt, thing))
        list = membersOf(*group);
    else if (PixGroup::Storage* own = membersOf(*this); own && slotOf(*own, object) >= 0)
        list = own;
    if (!list || (direction != -1 && direction != 1)) return;
    int at = slotOf(*list, object);
    if (at < 0) return;
    // The entry is copied first, as the erase removes it from the list.
    PixGroup::Basic member = (*list)[at];
    list->erase(list->begin() + at);
    if (direction == -1)
        list->insert(list->begin(), member);
    else
        list->push_back(member);
}

// Walks down through groups and sets the flag on the clickables it meets. The exemption applies to
// butNotThisOne just when it is a drop-down menu; another clickable passed there is still set. A
// clickable is not searched for members, even if it is a group.
void PixUI::setWidgetSuppression(const std::shared_ptr<PixBasic>& asset,
                                 const std::shared_ptr<PixBasic>& butNotThisOne, bool suppressed) {
    if (!asset) return;
    if (auto* clickable = dynamic_cast<IPixUIClickable*>(asset.get())) {
        if (isDropDownMenu(asset.get()) && asset == butNotThisOne) return;
        clickable->set_skipButtonUpdate(suppressed);
    } else if (auto* group = dynamic_cast<PixUIGroup*>(asset.get())) {
        if (!group->_sprites) return;
        // By index, re-reading the size, over a copy of each slot.
        for (size_t i = 0; i < group->_sprites->size(); i++) {
            PixGroup::Basic member = (*group->_sprites)[i];
            setWidgetSuppression(member, butNotThisOne, suppressed);
        }
    }
}

void PixUI::_delta(const WidgetPtr& thing, double dx, double dy) {
    auto* object = dynamic_cast<PixObject*>(thing.get());
    if (!object) return;
    object->set_x(object->x + dx);
    object->set_y(object->y + dy);
}

PixUI::XmlNode& PixUI::unparentXML(XmlNode& node) { return U::unparentXML(node); }
