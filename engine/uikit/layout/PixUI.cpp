#include "PixUI.h"

#include <algorithm>

#include "BitmapFrontEnd.h"
#include "IFireTongue.h"
#include "IPixUIClickable.h"
#include "IPixUIState.h"
#include "PixArrayUtil.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixState.h"
#include "PixSubState.h"
#include "PixText.h"
#include "U.h"

const PixClass& PixUI::staticClass() {
    static const PixClass& cls = PixClass::define<PixUI>("pix.addons.ui.PixUI")
                                     .extends<PixUIGroup>()
                                     .implements<IEventGetter>()
                                     .field("do_safe_input_delay", &PixUI::do_safe_input_delay)
                                     .field("safe_input_delay_time", &PixUI::safe_input_delay_time)
                                     .field("failed", &PixUI::failed)
                                     .field("failed_by", &PixUI::failed_by)
                                     .field("liveFilePath", &PixUI::liveFilePath)
                                     .field("_postLoaded", &PixUI::_postLoaded)
                                     .field("_pointX", &PixUI::_pointX)
                                     .field("_pointY", &PixUI::_pointY)
                                     .field("_curr_mode", &PixUI::_curr_mode)
                                     .field("_safe_input_delay_elapsed", &PixUI::_safe_input_delay_elapsed)
                                     .property("isRoot", &PixUI::get_isRoot)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUI)

namespace {

// The address of the whole object, so that two interfaces of one object compare equal.
const void* identity(const void* p) { return p; }
template <class T>
const void* identity(const T* p) {
    return p ? dynamic_cast<const void*>(p) : nullptr;
}

PixBasic* basicOf(const PixUI::WidgetPtr& widget) { return dynamic_cast<PixBasic*>(widget.get()); }

std::shared_ptr<PixSprite> spriteOf(const PixUI::WidgetPtr& widget) {
    return std::dynamic_pointer_cast<PixSprite>(widget);
}

// The first slot of the list holding the object, or -1; empty slots never match.
int slotOf(const PixGroup::Storage& list, const void* object) {
    for (size_t i = 0; i < list.size(); i++)
        if (list[i] && identity(list[i].get()) == object) return static_cast<int>(i);
    return -1;
}

}  // namespace

void PixUI::init(XmlNode data, const std::shared_ptr<IEventGetter>& ptr, const Ptr& superIndex,
                 std::shared_ptr<IFireTongue> tongue, const std::optional<std::string>&,
                 const std::optional<Variables>& uiVars) {
    _assetsToCleanUp.emplace();
    _scaledAssets.emplace();
    _curr_mode = "";
    PixUIGroup::init(0, 0);
    // Stored as it is: the tongue setter would walk the (still empty) members.
    _ptr_tongue = std::move(tongue);
    _ptr = ptr;
    if (superIndex) _superIndexUI = superIndex;
    if (uiVars) {
        _variable_index.emplace();
        for (const auto& [key, value] : *uiVars) _variable_index->set(key, value);
    }
    if (data) load(data);
}

PixUI::Ptr PixUI::createUI(XmlNode data) {
    Ptr self = sharedAs<PixUI>();
    return make<PixUI>(data, std::static_pointer_cast<IEventGetter>(self), self, _ptr_tongue, liveFilePath,
                       std::nullopt);
}

void PixUI::setSuperIndex(const Ptr& superIndex) { _superIndexUI = superIndex; }

bool PixUI::get_isRoot() const {
    std::shared_ptr<IEventGetter> owner = _ptr.lock();
    IPixUIState* leaf = getLeafUIState();
    return owner && leaf && identity(owner.get()) == identity(leaf);
}

// --- Loading (the passes are in PixUILoad.cpp).

void PixUI::_onFinishLoad() {
    if (std::shared_ptr<IEventGetter> owner = _ptr.lock())
        owner->getEvent("finish_load", Dynamic(sharedAs<PixUI>()), Dynamic(), Dynamic());
}

// --- Widgets by name.

bool PixUI::addAsset(const WidgetPtr& asset, const std::string& key, const std::string& group_id,
                     bool recursive) {
    if (!_asset_index) _asset_index.emplace();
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
            names = _tag_index->find(tag);
        }
        if (std::find(names->begin(), names->end(), name) == names->end()) names->push_back(name);
    }
}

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
    if (_group_index)
        if (const PixUIGroup::Ptr* found = _group_index->find(key); found && *found) return *found;
    if (recursive)
        if (Ptr super = _superIndexUI.lock()) return super->getGroup(key, recursive);
    return nullptr;
}

PixUIGroup::Ptr PixUI::getAssetGroup(const std::optional<std::string>& key, const WidgetPtr& thing) const {
    WidgetPtr widget = thing;
    if (!widget) {
        if (!key || key->empty()) return nullptr;
        widget = getAsset(*key);
        if (!widget) return nullptr;
    }
    if (!_group_index) return nullptr;
    const void* object = identity(widget.get());
    for (const auto& [name, group] : _group_index->entries()) {
        if (!group || !group->_sprites) continue;
        if (slotOf(*group->_sprites, object) >= 0) return group;
    }
    return nullptr;
}

PixUI::WidgetPtr PixUI::removeAsset(const std::string& key, bool destroy) {
    WidgetPtr widget = getAsset(key, false);
    if (!widget) return nullptr;
    replaceInGroup(spriteOf(widget), nullptr, true);
    _asset_index->remove(key);
    if (destroy) {
        if (PixBasic* basic = basicOf(widget)) basic->destroy();
        return nullptr;
    }
    return widget;
}

PixUI::WidgetPtr PixUI::replaceAsset(const std::string& key, const WidgetPtr& replace, bool center_x,
                                     bool center_y, bool destroy_old) {
    WidgetPtr old = getAsset(key, false);
    if (!old) return nullptr;
    auto* oldObject = dynamic_cast<PixObject*>(old.get());
    auto* newObject = dynamic_cast<PixObject*>(replace.get());
    if (oldObject && newObject) {
        double x = oldObject->x, y = oldObject->y;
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

// --- Visibility and stacking.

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

void PixUI::showThing(const std::string& id, bool visible, std::optional<bool> active) {
    if (id == "*") {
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
    PixGroup::Basic member = (*list)[at];
    list->erase(list->begin() + at);
    if (direction == -1)
        list->insert(list->begin(), member);
    else
        list->push_back(member);
}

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

// --- Temporary images and life.

void PixUI::addToCleanup(const std::string& key) {
    if (_assetsToCleanUp &&
        std::find(_assetsToCleanUp->begin(), _assetsToCleanUp->end(), key) == _assetsToCleanUp->end())
        _assetsToCleanUp->push_back(key);
}

void PixUI::addToScaledAssets(const std::string& key) {
    if (_scaledAssets && std::find(_scaledAssets->begin(), _scaledAssets->end(), key) == _scaledAssets->end())
        _scaledAssets->push_back(key);
}

void PixUI::cleanup() {
    if (_assetsToCleanUp && PixG::bitmap) {
        // A listed image that a sprite still shows, or that persists, stays cached.
        for (const std::string& key : *_assetsToCleanUp)
            if (auto graphic = PixG::bitmap->get(key)) PixG::bitmap->removeIfNoUse(graphic);
    }
    _assetsToCleanUp.reset();
    _scaledAssets.reset();
}

void PixUI::update(double elapsed) {
    if (do_safe_input_delay) {
        _safe_input_delay_elapsed += PixG::elapsed;
        if (_safe_input_delay_elapsed > safe_input_delay_time)
            do_safe_input_delay = false;
        else
            return;
    }
    PixUIGroup::update(elapsed);
}

void PixUI::destroy() {
    if (_group_index) {
        _group_index->clear();
        _group_index.reset();
    }
    if (_asset_index) {
        _asset_index->clear();
        _asset_index.reset();
    }
    if (_tag_index) {
        for (const std::string& tag : _tag_index->keys())
            if (auto* names = _tag_index->find(tag)) PixArrayUtil::clearArray(*names);
        _tag_index->clear();
        _tag_index.reset();
    }
    if (_definition_index) {
        _definition_index->clear();
        _definition_index.reset();
    }
    if (_variable_index) {
        _variable_index->clear();
        _variable_index.reset();
    }
    if (_mode_index) {
        _mode_index->clear();
        _mode_index.reset();
    }
    _ptr.reset();
    _superIndexUI.reset();
    _ptr_tongue = nullptr;
    if (cursorLists) {
        for (WidgetList& list : *cursorLists) PixArrayUtil::clearArray(list);
        PixArrayUtil::clearArray(*cursorLists);
        cursorLists.reset();
    }
    if (_failure_checks) PixArrayUtil::clearArray(*_failure_checks);
    _failure_checks.reset();
    if (_assetsToCleanUp) PixArrayUtil::clearArray(*_assetsToCleanUp);
    _assetsToCleanUp.reset();
    if (_scaledAssets) PixArrayUtil::clearArray(*_scaledAssets);
    _scaledAssets.reset();
    focus = nullptr;
    PixUIGroup::destroy();
}

// --- Events, requests, focus and text.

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
    _passingPostLoad = true;
    const void* from = identity(sender.object().get());
    std::vector<const void*> told;
    for (const std::string& key : _asset_index->keys()) {
        const WidgetPtr* found = _asset_index ? _asset_index->find(key) : nullptr;
        auto nested = found ? std::dynamic_pointer_cast<PixUI>(*found) : nullptr;
        if (!nested || nested.get() == this) continue;
        const void* id = identity(nested.get());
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
    if (focus) onFocusLost(focus);
    focus = widget;
    if (widget) onFocus(widget);
    return widget;
}

void PixUI::onFocus(const WidgetPtr& widget) {
    if (!isDropDownMenu(basicOf(widget)) || !_sprites) return;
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
    return flag;
}

// --- Definitions and variables.

PixUI::XmlNode PixUI::getDefinition(const std::string& key, bool recursive) const {
    if (_definition_index)
        if (const XmlNode* found = _definition_index->find(key)) return *found;
    if (recursive)
        if (Ptr super = _superIndexUI.lock())
            if (XmlNode found = super->getDefinition(key, recursive)) return found;
    if (key.find("include:") == std::string::npos) return getDefinition("include:" + key, recursive);
    return XmlNode();
}

std::optional<std::string> PixUI::getVariable(const std::string& key, bool recursive) const {
    if (_variable_index)
        if (const std::string* found = _variable_index->find(key)) return *found;
    if (recursive)
        if (Ptr super = _superIndexUI.lock()) return super->getVariable(key, recursive);
    return std::nullopt;
}

void PixUI::setVariable(const std::string& key, const std::string& value) {
    if (!_variable_index) _variable_index.emplace();
    _variable_index->set(key, value);
}

// --- Class-level.

PixGroup::Storage* PixUI::membersOf(PixSpriteGroup& group) { return group.group ? group._sprites : nullptr; }

IPixUIState* PixUI::getLeafUIState() {
    std::shared_ptr<PixState> state = PixG::get_state();
    if (!state) return nullptr;
    while (state->subState) state = state->subState;
    return dynamic_cast<IPixUIState*>(state.get());
}

std::shared_ptr<IFireTongue> PixUI::__getTongue() {
    IPixUIState* leaf = getLeafUIState();
    return leaf ? leaf->get__tongue() : nullptr;
}

void PixUI::event(const std::string& name, const Dynamic& sender, const Dynamic& data,
                  const Dynamic& params) {
    if (IPixUIState* leaf = getLeafUIState())
        static_cast<IEventGetter*>(leaf)->getEvent(name, sender, data, params);
}

Dynamic PixUI::request(const std::string& name, const Dynamic& sender, const Dynamic& data,
                       const Dynamic& params) {
    IPixUIState* leaf = getLeafUIState();
    return leaf ? static_cast<IEventGetter*>(leaf)->getRequest(name, sender, data, params) : Dynamic();
}

void PixUI::forceFocus(bool focused, const Dynamic& widget) {
    if (IPixUIState* leaf = getLeafUIState()) leaf->forceFocus(focused, widget);
}

std::string PixUI::formatFromCode(const std::string& text, const std::optional<std::string>& code) {
    return U::strCase(text, code.value_or(""));
}

bool PixUI::isDropDownMenu(const PixBasic* widget) {
    const PixClass* menu = PixClass::byName("pix.addons.ui.PixUIDropDownMenu");
    return menu && widget && menu->isInstance(widget);
}

std::string PixUI::font(const std::string& name, const std::optional<std::string>& style,
                        const std::optional<std::string>& extension) {
    std::string face = name;
    if (auto tongue = __getTongue()) face = tongue->getFont(face);
    return U::font(face, style, extension);
}

int PixUI::fontSize(const std::string& name, int size) {
    if (auto tongue = __getTongue()) return tongue->getFontSize(name, size);
    return size;
}

std::string PixUI::fontStr(const std::string& name, const std::optional<std::string>& style) {
    std::string face = name;
    if (auto tongue = __getTongue()) face = tongue->getFont(face);
    return U::fontStr(face, style);
}
