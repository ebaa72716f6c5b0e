// A layout: its construction, its life and temporary images, definitions and
// variables, and the class-level entries that reach the innermost UI state.
#include "PixUI.h"

#include <algorithm>

#include "BitmapFrontEnd.h"
#include "IFireTongue.h"
#include "IPixUIState.h"
#include "PixArrayUtil.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixState.h"
#include "PixSubState.h"
#include "PixUIDetail.h"
#include "U.h"

// Builds a layout's starting state, tears it down, and answers lookups of definitions and
// variables that climb through the superior layouts. init wires the layout to its owner, superior
// and localisation interface before loading, and update holds the members back until the input
// delay has run out. Owner and superior are held weakly, so either may be gone when a call needs
// it. The class-level entries for events, requests, focus and fonts keep no state: they walk from
// the current state to its innermost sub-state and ask or tell that one.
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
    // Stored before load, so that the document's variable tests can already see them.
    if (uiVars) {
        _variable_index.emplace();
        for (const auto& [key, value] : *uiVars) _variable_index->set(key, value);
    }
    // Last, because loading reports to the owner and lookups climb to the superior layout, both
    // set above.
    if (data) load(data);
}

PixUI::Ptr PixUI::createUI(XmlNode data) {
    Ptr self = sharedAs<PixUI>();
    // The new layout holds this one weakly, as owner and as superior. The returned pointer is what
    // keeps the new layout alive, so the caller has to store it.
    return make<PixUI>(data, std::static_pointer_cast<IEventGetter>(self), self, _ptr_tongue, liveFilePath,
                       std::nullopt);
}

void PixUI::setSuperIndex(const Ptr& superIndex) { _superIndexUI = superIndex; }

// False while a sub-state is open above the owner, since the leaf is then looked for in that
// sub-state. The two pointers have different interface types, so the objects are compared through
// identity.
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

// --- Temporary images and life.

void PixUI::addToCleanup(const std::string& key) {
    // After cleanup the list is null and further keys are ignored.
    if (_assetsToCleanUp &&
        std::find(_assetsToCleanUp->begin(), _assetsToCleanUp->end(), key) == _assetsToCleanUp->end())
        _assetsToCleanUp->push_back(key);
}

void PixUI::addToScaledAssets(const std::string& key) {
    if (_scaledAssets && std::find(_scaledAssets->begin(), _scaledAssets->end(), key) == _scaledAssets->end())
        _scaledAssets->push_back(key);
}

// Has to run before destroy, which drops the key list without releasing an image. Scaled keys are
// only forgotten here, unless they were also listed for cleanup.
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
        // Counts PixG::elapsed, not the argument. With the default delay of 0.01, a step of 0.016
        // passes at once and the members update in that same call; steps of 0.005 reach 0.005 and
        // then 0.01, which is not greater, so the third one passes.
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
    // Dropped directly, so set_focus does not run on a layout already stripped of its owner.
    focus = nullptr;
    PixUIGroup::destroy();
}

// --- Definitions and variables.

PixUI::XmlNode PixUI::getDefinition(const std::string& key, bool recursive) const {
    if (_definition_index)
        if (const XmlNode* found = _definition_index->find(key)) return *found;
    // A superior tries the "include:" form of the key itself before it returns, so for "btn" a
    // superior's "include:btn" wins over this layout's own "include:btn".
    if (recursive)
        if (Ptr super = _superIndexUI.lock())
            if (XmlNode found = super->getDefinition(key, recursive)) return found;
    // Second pass under the prefixed key, through the whole chain again. The prefix test ends the
    // recursion, as "include:btn" is not prefixed once more.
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

// Writes to this layout alone: a superior's variable of the same name keeps its value and is
// hidden from lookups that start here.
void PixUI::setVariable(const std::string& key, const std::string& value) {
    if (!_variable_index) _variable_index.emplace();
    _variable_index->set(key, value);
}

// --- Class-level.

PixGroup::Storage* PixUI::membersOf(PixSpriteGroup& group) { return group.group ? group._sprites : nullptr; }

// The result is a plain pointer that does not keep the state alive, so use it at once and do not
// store it across a state switch. An ordinary sub-state open above a UI state gives null, not the
// UI state below.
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
    // Looked up by its registered name, so this code does not need the menu's type; while no such
    // class is registered, the answer is false for every widget.
    const PixClass* menu = PixClass::byName("pix.addons.ui.PixUIDropDownMenu");
    return menu && widget && menu->isInstance(widget);
}

std::string PixUI::font(const std::string& name, const std::optional<std::string>& style,
                        const std::optional<std::string>& extension) {
    std::string face = name;
    // Only the face name is replaced; style and extension are applied to the replacement.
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
