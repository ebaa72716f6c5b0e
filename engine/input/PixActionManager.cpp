/*
 * Keeps an ordered list of action sets beside a register that records, by list index, which set is
 * in force for which device. Editing either one ends in onChange, which has the register mark the
 * sets as active or not; update then hands the list to the register at each step. Since the index
 * links the two, a removal must be reported to the register. init comes first, as it makes the
 * register and the listeners; destroy leaves sets and register_ null, which the other methods test
 * for.
 */
#include "PixActionManager.h"

#include <algorithm>

#include "PixClass.h"
#include "PixError.h"
#include "PixG.h"
#include "PixGamepad.h"
#include "PixGamepadManager.h"
#include "PixSteamController.h"
#include "SignalFrontEnd.h"

const PixClass& PixActionManager::staticClass() {
    static const PixClass& cls = PixClass::define<PixActionManager>("pix.input.actions.PixActionManager")
                                     .implements<IPixInputManager>()
                                     .field("register", &PixActionManager::register_)
                                     .field("defaultSet", &PixActionManager::defaultSet)
                                     .field("resetOnStateSwitch", &PixActionManager::resetOnStateSwitch)
                                     .property("numSets", &PixActionManager::get_numSets)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixActionManager)

PixActionManager::~PixActionManager() { removeListeners(); }

void PixActionManager::init() {
    resetOnStateSwitch = ResetPolicy::DEFAULT_SET_ONLY;
    defaultSet = nullptr;
    sets = std::make_shared<SetList>();
    register_ = make<ActionSetRegister>();
    auto self = sharedAs<PixActionManager>();
    if (const auto& gamepads = PixG::gamepads) {
        _onConnected = decltype(_onConnected)::bind(self, &PixActionManager::onDeviceConnected);
        _onDisconnected = decltype(_onDisconnected)::bind(self, &PixActionManager::onDeviceDisconnected);
        gamepads->deviceConnected.add(_onConnected);
        gamepads->deviceDisconnected.add(_onDisconnected);
        // Remembers who got the callbacks, so removeListeners takes them off that same object even
        // if PixG::gamepads has changed by then.
        _listenedGamepads = gamepads;
    }
    // These two hooks are static and can outlive this manager; through a weak pointer they neither
    // keep it alive nor call into a dead one.
    std::weak_ptr<PixActionManager> weak = self;
    PixSteamController::onControllerConnect = [weak] {
        if (auto m = weak.lock()) m->updateSteamControllers();
    };
    PixSteamController::onOriginUpdate = [weak] {
        if (auto m = weak.lock()) m->updateSteamOrigins();
    };
    if (const auto& signals = PixG::signals) {
        _onStateSwitch = PixCallback<void()>::bind(self, &PixActionManager::onStateSwitched);
        signals->preStateSwitch.add(_onStateSwitch);
        _listenedSignals = signals;
    }
}

// Runs from both destroy and the destructor: after the resets a second run finds nothing to lock.
// A signal owner that is already gone is skipped.
void PixActionManager::removeListeners() {
    if (auto gamepads = _listenedGamepads.lock()) {
        gamepads->deviceConnected.remove(_onConnected);
        gamepads->deviceDisconnected.remove(_onDisconnected);
    }
    if (auto signals = _listenedSignals.lock()) signals->preStateSwitch.remove(_onStateSwitch);
    _listenedGamepads.reset();
    _listenedSignals.reset();
}

int PixActionManager::get_numSets() const { return sets ? static_cast<int>(sets->size()) : 0; }

void PixActionManager::update() {
    if (sets && register_) register_->update(*sets);
}

// Listeners go first, so no signal arrives while the sets are being torn down. Afterwards getSet
// gives null, and update and onChange do nothing.
void PixActionManager::destroy() {
    removeListeners();
    if (sets) {
        for (size_t i = 0; i < sets->size(); i++) {
            auto set = (*sets)[i];
            if (set) set->destroy();
        }
        sets->clear();
    }
    sets = nullptr;
    if (register_) register_->destroy();
    register_ = nullptr;
}

// Sameness is by object, not by name, so two sets may share a name. Appending at the end keeps the
// indices already recorded in the register valid.
int PixActionManager::addSet(const std::shared_ptr<PixActionSet>& set) {
    if (!set) return -1;
    if (!sets) sets = std::make_shared<SetList>();
    if (std::find(sets->begin(), sets->end(), set) != sets->end()) return -1;
    sets->push_back(set);
    onChange();
    return static_cast<int>(sets->size()) - 1;
}

// Taking index 1 out of three sets moves index 2 down to 1, so the register must hear of it before
// onChange marks the sets again. With destroy false the set itself is left intact for the caller.
bool PixActionManager::removeSet(const std::shared_ptr<PixActionSet>& set, bool destroy) {
    if (!sets || !set) return false;
    auto it = std::find(sets->begin(), sets->end(), set);
    if (it == sets->end()) return false;
    int index = static_cast<int>(it - sets->begin());
    sets->erase(it);
    // The records follow the sets that stay, so no later set inherits this one's activation.
    if (register_) register_->setRemoved(index);
    if (destroy) set->destroy();
    onChange();
    return true;
}

std::shared_ptr<PixActionSet> PixActionManager::getSet(int id) const {
    if (!sets || id < 0 || id >= get_numSets()) return nullptr;
    return (*sets)[static_cast<size_t>(id)];
}

// The first match wins: with the names a, b, b a search for b gives 1. A null name matches the
// first unnamed set.
int PixActionManager::getSetIndex(const std::optional<std::string>& name) const {
    if (!sets) return -1;
    for (size_t i = 0; i < sets->size(); i++)
        if ((*sets)[i] && (*sets)[i]->name == name) return static_cast<int>(i);
    return -1;
}

std::string PixActionManager::getSetName(int id) const {
    auto set = getSet(id);
    return set && set->name ? *set->name : "";
}

// In an empty manager the default set is made at index 0 and activated before the action is added.
// With actionSet 2 it is still made, but 2 is not below the count of 1, so the action is refused
// and the answer is false.
bool PixActionManager::addAction(const std::shared_ptr<PixAction>& action, int actionSet) {
    if (!sets) sets = std::make_shared<SetList>();
    if (sets->empty()) {
        defaultSet = make<PixActionSet>("default");
        int index = addSet(defaultSet);
        if (register_) register_->activate(index, PixInputDevice::ALL, PixInputDeviceID::ALL);
        onChange();
    }
    bool result = false;
    if (actionSet >= 0 && actionSet < get_numSets())
        result = (*sets)[static_cast<size_t>(actionSet)]->add(action);
    onChange();
    return result;
}

// Goes on after a refusal, so false means that at least one action was not added, while the others
// may have been.
bool PixActionManager::addActions(const std::vector<std::shared_ptr<PixAction>>& actions, int actionSet) {
    bool all = true;
    for (const auto& action : actions)
        if (!addAction(action, actionSet)) all = false;
    return all;
}

bool PixActionManager::removeAction(const std::shared_ptr<PixAction>& action, int actionSet) {
    bool result = false;
    if (auto set = getSet(actionSet)) result = set->remove(action);
    onChange();
    return result;
}

void PixActionManager::activateSet(int actionSet, PixInputDevice device, int deviceID) {
    if (register_) register_->activate(actionSet, device, deviceID);
    onChange();
}

void PixActionManager::deactivateSet(int actionSet, int deviceID) {
    if (register_) register_->deactivate(actionSet, deviceID);
    onChange();
}

// Turns the register's record for a device into a set. An index still at -1, or an id outside the
// recorded list, ends as null in getSet.
std::shared_ptr<PixActionSet> PixActionManager::getSetActivatedForDevice(PixInputDevice device,
                                                                         int deviceID) const {
    if (!register_) return nullptr;
    const ActionSetRegister& r = *register_;
    auto entry = [](const std::optional<std::vector<int>>& list, int i) {
        return list && i >= 0 && static_cast<size_t>(i) < list->size() ? (*list)[static_cast<size_t>(i)] : -1;
    };
    int index = -1;
    switch (device) {
        case PixInputDevice::MOUSE:
            index = r.mouseSet;
            break;
        case PixInputDevice::KEYBOARD:
            index = r.keyboardSet;
            break;
        case PixInputDevice::GAMEPAD:
            if (deviceID == PixInputDeviceID::NONE) break;
            if (deviceID == PixInputDeviceID::FIRST_ACTIVE) {
                index = entry(r.gamepadSets, PixG::gamepads ? PixG::gamepads->getFirstActiveGamepadID() : -1);
                break;
            }
            // For a plain id the all-gamepads record outranks the single ones: with gamepadAllSet
            // 2, pad 0 gets set 2 whatever gamepadSets holds. With gamepadAllSet -1 and
            // gamepadSets {0, 1}, pad 1 gets set 1 and pad 5 gets null.
            if (deviceID == PixInputDeviceID::ALL || r.gamepadAllSet != -1)
                index = r.gamepadAllSet;
            else
                index = entry(r.gamepadSets, deviceID);
            break;
        case PixInputDevice::STEAM_CONTROLLER:
            if (deviceID == PixInputDeviceID::NONE) break;
            if (deviceID == PixInputDeviceID::ALL || r.steamControllerAllSet != -1)
                index = r.steamControllerAllSet;
            else
                index = entry(r.steamControllerSets, deviceID);
            break;
        case PixInputDevice::ALL:
            if (deviceID == PixInputDeviceID::ALL) index = r.gamepadAllSet;
            break;
        default:
            break;
    }
    return getSet(index);
}

namespace {
template <class L>
Dynamic namesOf(const std::shared_ptr<L>& list) {
    if (!list) return Dynamic();
    Dynamic out = Dynamic::array();
    for (const auto& a : *list) out.push(a ? Dynamic(a->name) : Dynamic());
    return out;
}
}  // namespace

// Only names are written, so callbacks, platform handles and active flags are not kept. A null
// sets list becomes JSON null, which tells a destroyed manager from an empty one.
std::string PixActionManager::exportToJson() const {
    Dynamic list = Dynamic::array();
    if (sets)
        for (const auto& set : *sets) {
            if (!set) {
                list.push(Dynamic());
                continue;
            }
            list.push(Dynamic::record({{"name", set->name ? Dynamic(*set->name) : Dynamic()},
                                       {"analogActions", namesOf(set->analogActions)},
                                       {"digitalActions", namesOf(set->digitalActions)}}));
        }
    return Dynamic::record({{"actionSets", sets ? list : Dynamic()}}).toJson("\t");
}

// Adds to the sets already there instead of replacing them. Of three entries, one lacking a name,
// two are added and 2 is returned; a value without an actionSets array gives 0.
int PixActionManager::initFromJson(const Dynamic& data, const PixActionDigital::Callback& callbackDigital,
                                   const PixActionAnalog::Callback& callbackAnalog) {
    if (!data.isRecord()) return 0;
    const Dynamic* list = data.find("actionSets");
    if (!list || !list->isArray()) return 0;
    int count = 0;
    for (size_t i = 0; i < list->size(); i++) {
        // An entry without a name yields no set and adds nothing.
        auto set = PixActionSet::fromJson(list->at(i), callbackDigital, callbackAnalog);
        if (set && addSet(set) != -1) count++;
    }
    onChange();
    return count;
}

int PixActionManager::initFromJsonText(std::string_view text,
                                       const PixActionDigital::Callback& callbackDigital,
                                       const PixActionAnalog::Callback& callbackAnalog) {
    Dynamic data;
    try {
        // Parsed in full before any set is touched; the rethrow only adds what was being read.
        data = Dynamic::parseJson(text);
    } catch (const PixJsonError& e) {
        throw PixJsonError("Action sets: invalid JSON: " + e.message());
    }
    return initFromJson(data, callbackDigital, callbackAnalog);
}

void PixActionManager::onChange() {
    if (sets && register_) register_->markActiveSets(*sets);
}

// Both resetting policies also clear defaultSet, so the manager does not hold on to a set it has
// destroyed.
void PixActionManager::onStateSwitched() {
    if (!sets) return;  // destroyed
    switch (resetOnStateSwitch) {
        case ResetPolicy::ALL_SETS:
            while (sets && !sets->empty()) {
                auto first = sets->front();
                // A failed removal would leave the same set in front and repeat the loop forever.
                if (!removeSet(first, true)) break;
            }
            defaultSet = nullptr;
            break;
        case ResetPolicy::DEFAULT_SET_ONLY:
            if (defaultSet) removeSet(defaultSet, true);
            defaultSet = nullptr;
            break;
        case ResetPolicy::NONE:
            break;
    }
}

namespace {
std::string lowerCase(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
}  // namespace

// Reports any gamepad that arrives, whether or not a set is in force for it; onDeviceDisconnected
// reports only one whose set is active.
void PixActionManager::onDeviceConnected(std::shared_ptr<PixGamepad> gamepad) {
    if (!gamepad || !sets) return;
    deviceConnected.dispatch(PixInputDevice::GAMEPAD, gamepad->id, lowerCase(pixEnumName(gamepad->model)));
}

void PixActionManager::onDeviceDisconnected(std::shared_ptr<PixGamepad> gamepad) {
    if (!gamepad || !sets) return;
    auto set = getSetActivatedForDevice(PixInputDevice::GAMEPAD, gamepad->id);
    if (set && set->active)
        deviceDisconnected.dispatch(PixInputDevice::GAMEPAD, gamepad->id,
                                    lowerCase(pixEnumName(gamepad->model)));
}

// An all-controllers record is activated again as it stands; without one, the set recorded for
// this handle is activated if it is active. The signal goes out either way.
void PixActionManager::onSteamConnected(int handle) {
    if (!register_) return;
    if (register_->steamControllerAllSet == -1) {
        auto set = getSetActivatedForDevice(PixInputDevice::STEAM_CONTROLLER, handle);
        if (set && set->active) {
            register_->activate(getSetIndex(set->name), PixInputDevice::STEAM_CONTROLLER, handle);
            onChange();
        }
    } else {
        register_->activate(register_->steamControllerAllSet, PixInputDevice::STEAM_CONTROLLER,
                            PixInputDeviceID::ALL);
        onChange();
    }
    deviceConnected.dispatch(PixInputDevice::STEAM_CONTROLLER, handle, "");
}

// A negative handle has no slot in the per-controller list and is ignored. The model text is
// empty, as there is no PixGamepad to take it from.
void PixActionManager::onSteamDisconnected(int handle) {
    if (handle < 0 || !register_) return;
    auto set = getSetActivatedForDevice(PixInputDevice::STEAM_CONTROLLER, handle);
    if (set && set->active) deviceDisconnected.dispatch(PixInputDevice::STEAM_CONTROLLER, handle, "");
}
