// A layout's widgets by name: filing them under names, groups and tags,
// finding them again and taking them out.
#include <algorithm>

#include "PixText.h"
#include "PixUI.h"
#include "PixUIDetail.h"

namespace {

// The cast pointer shares ownership with the widget, and is null when the widget is no PixSprite.
std::shared_ptr<PixSprite> spriteOf(const PixUI::WidgetPtr& widget) {
    return std::dynamic_pointer_cast<PixSprite>(widget);
}

}  // namespace

// Files the widget under its key and puts its sprite in the named group, or directly in this UI
// when no such group is found.
bool PixUI::addAsset(const WidgetPtr& asset, const std::string& key, const std::string& group_id,
                     bool recursive) {
    if (!_asset_index) _asset_index.emplace();
    // Tested before anything is added, so a refused duplicate key leaves both the groups and the
    // index as they were. Only this UI's own index counts, so a key used by the parent may be
    // reused here.
    if (_asset_index->has(key)) return false;
    std::shared_ptr<PixSprite> sprite = spriteOf(asset);
    if (PixUIGroup::Ptr group = getGroup(group_id, recursive))
        group->add(sprite);
    else
        add(sprite);
    _asset_index->set(key, asset);
    return true;
}

void PixUI::_addTags(const std::vector<std::string>& tags, const std::string& name) {
    if (!_tag_index) _tag_index.emplace();
    for (const std::string& tag : tags) {
        std::vector<std::string>* names = _tag_index->find(tag);
        if (!names) {
            _tag_index->set(tag, {});
            // Looked up again because the names must be appended to the list held by the index,
            // not to the temporary passed to set.
            names = _tag_index->find(tag);
        }
        // Keeps a name once per tag, so getAssetsWithTag doesn't list a widget twice after
        // repeated tagging.
        if (std::find(names->begin(), names->end(), name) == names->end()) names->push_back(name);
    }
}

// This UI's own entry hides one of the same name in the parent. The parent is held weakly, so once
// it is gone the search simply ends with null.
PixUI::WidgetPtr PixUI::getAsset(const std::string& key, bool recursive) const {
    if (_asset_index)
        if (const WidgetPtr* found = _asset_index->find(key)) return *found;
    if (recursive)
        if (Ptr super = _superIndexUI.lock()) return super->getAsset(key, recursive);
    return nullptr;
}

bool PixUI::hasAsset(const std::string& key, bool recursive) const {
    if (_asset_index && _asset_index->has(key)) return true;
    if (recursive)
        if (Ptr super = _superIndexUI.lock()) return super->hasAsset(key, recursive);
    return false;
}

// Null means either that the key is unknown or that its widget isn't a PixText.
std::shared_ptr<PixText> PixUI::getPixText(const std::string& key, bool recursive) const {
    return std::dynamic_pointer_cast<PixText>(getAsset(key, recursive));
}

PixUI::WidgetList PixUI::getAllAssets() const {
    WidgetList out;
    if (!_asset_index) return out;
    for (const std::string& key : _asset_index->keys()) out.push_back(getAsset(key));
    return out;
}

std::vector<std::string> PixUI::getAssetKeys() const {
    return _asset_index ? _asset_index->keys() : std::vector<std::string>();
}

// Gives nullopt for an unknown or empty tag. removeAsset doesn't edit the tag index, so names that
// no longer find a widget are skipped here, and the list can come back empty although the tag
// exists.
std::optional<PixUI::WidgetList> PixUI::getAssetsWithTag(const std::string& tag) const {
    if (!_tag_index) return std::nullopt;
    const std::vector<std::string>* names = _tag_index->find(tag);
    if (!names || names->empty()) return std::nullopt;
    WidgetList out;
    for (const std::string& name : *names)
        if (WidgetPtr widget = getAsset(name)) out.push_back(widget);
    return out;
}

PixUIGroup::Ptr PixUI::getGroup(const std::string& key, bool recursive) const {
    // A null entry counts as not found and lets the search go on to the parent, whereas getAsset
    // returns whatever its own index holds.
    if (_group_index)
        if (const PixUIGroup::Ptr* found = _group_index->find(key); found && *found) return *found;
    if (recursive)
        if (Ptr super = _superIndexUI.lock()) return super->getGroup(key, recursive);
    return nullptr;
}

// A given widget takes precedence over the key. Null also covers a widget that sits directly in
// this UI rather than in one of its groups.
PixUIGroup::Ptr PixUI::getAssetGroup(const std::optional<std::string>& key, const WidgetPtr& thing) const {
    WidgetPtr widget = thing;
    if (!widget) {
        if (!key || key->empty()) return nullptr;
        widget = getAsset(*key);
        if (!widget) return nullptr;
    }
    if (!_group_index) return nullptr;
    // Pointers to different bases of one object may hold different addresses, so members are
    // matched by identity.
    const void* object = identity(widget.get());
    for (const auto& [name, group] : _group_index->entries()) {
        if (!group || !group->_sprites) continue;
        if (slotOf(*group->_sprites, object) >= 0) return group;
    }
    return nullptr;
}

// Works on this UI's own assets only, never the parent's. Null is returned both for an unknown key
// and after destroying, so it doesn't tell the two apart.
PixUI::WidgetPtr PixUI::removeAsset(const std::string& key, bool destroy) {
    WidgetPtr widget = getAsset(key, false);
    if (!widget) return nullptr;
    // Takes the sprite out of its list before any destroy, so the group doesn't keep a destroyed
    // member. The local pointer keeps the widget alive after the index lets go of it.
    replaceInGroup(spriteOf(widget), nullptr, true);
    _asset_index->remove(key);
    if (destroy) {
        if (PixBasic* basic = basicOf(widget)) basic->destroy();
        return nullptr;
    }
    return widget;
}

// The new widget takes over the old one's position, list slot and key. It returns the old widget
// only if that was found and not destroyed.
PixUI::WidgetPtr PixUI::replaceAsset(const std::string& key, const WidgetPtr& replace, bool center_x,
                                     bool center_y, bool destroy_old) {
    WidgetPtr old = getAsset(key, false);
    if (!old) return nullptr;
    auto* oldObject = dynamic_cast<PixObject*>(old.get());
    auto* newObject = dynamic_cast<PixObject*>(replace.get());
    if (oldObject && newObject) {
        double x = oldObject->x, y = oldObject->y;
        // Shifts by half the size difference so the centres coincide: replacing a 100-wide widget
        // at x 20 by a 60-wide one gives 20 + 20 = 40.
        if (center_x) x += (old->get_width() - replace->get_width()) * 0.5;
        newObject->set_x(x);
        if (center_y) y += (old->get_height() - replace->get_height()) * 0.5;
        newObject->set_y(y);
    }
    replaceInGroup(spriteOf(old), spriteOf(replace));
    _asset_index->remove(key);
    _asset_index->set(key, replace);
    if (destroy_old) {
        if (PixBasic* basic = basicOf(old)) basic->destroy();
        return nullptr;
    }
    return old;
}

// Searches the groups first and stops at the first one holding the sprite; this UI's own list is
// tried last.
void PixUI::replaceInGroup(const std::shared_ptr<PixSprite>& original,
                           const std::shared_ptr<PixSprite>& replace, bool splice) {
    if (!original) return;
    const void* object = identity(original.get());
    // Edits the slot in place: the group neither offsets the replacement nor counts it.
    auto replaceIn = [&](PixSpriteGroup& owner) {
        PixGroup::Storage* list = membersOf(owner);
        if (!list || list->empty()) return false;
        int at = slotOf(*list, object);
        if (at < 0) return false;
        (*list)[at] = replace;
        // Closes the gap and lowers the count to match. Without splice, a null replacement leaves
        // an empty slot and the count unchanged, so the other members keep their indexes.
        if (!replace && splice) {
            list->erase(list->begin() + at);
            if (owner.group->length > 0) owner.group->length--;
        }
        return true;
    };
    if (_group_index)
        for (const auto& [name, group] : _group_index->entries())
            if (group && replaceIn(*group)) return;
    replaceIn(*this);
}
