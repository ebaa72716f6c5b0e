/*
 * Keeps the connected gamepads by following GameInput's device events, and answers questions
 * across all of them. A device's index in GameInput picks its slot in _gamepads; a new gamepad
 * also takes the first free place in _activeGamepads, so the two lists can differ in order. init
 * must run first, to attach the listeners and add devices already present. update, reset and the
 * input queries then walk the slots through eachGamepad. Removal empties a slot without shifting
 * the others, and after destroy there are no slots until init runs again.
 */
#include "PixGamepadManager.h"

#include <algorithm>

#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixGamepad.h"
#include "PixGamepadButton.h"
#include "PixGamepadInputID.h"
#include "PixGamepadMapping.h"
#include "PixStartup.h"
#include "displaykit/input/GameInput.h"
#include "displaykit/input/GameInputEvent.h"

const PixClass& PixGamepadManager::staticClass() {
    static const PixClass& cls = PixClass::define<PixGamepadManager>("pix.input.gamepad.PixGamepadManager")
                                     .implements<IPixInputManager>()
                                     .field("firstActive", &PixGamepadManager::firstActive)
                                     .field("lastActive", &PixGamepadManager::lastActive)
                                     .field("globalDeadZone", &PixGamepadManager::globalDeadZone)
                                     .property("numActiveGamepads", &PixGamepadManager::get_numActiveGamepads)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixGamepadManager)

std::shared_ptr<displaykit::GameInput> PixGamepadManager::_gameInput;

namespace {
// Must have run before a manager's init, which attaches no listeners and adds no devices while
// this pointer is null.
void initGamepadManagerStatics() {
    PixGamepadManager::_gameInput = std::make_shared<displaykit::GameInput>();
}
void dropGamepadManagerStatics() { PixGamepadManager::_gameInput = nullptr; }
}  // namespace
PIX_STARTUP(PixStartup::INPUT, 30, "PixGamepadManager", initGamepadManagerStatics, dropGamepadManagerStatics)

PixGamepadManager::PixGamepadManager() : _gamepads(std::vector<std::shared_ptr<PixGamepad>>()) {}

PixGamepadManager::~PixGamepadManager() {
    // A manager dropped without destroy must not leave listeners that reach it.
    stopListening();
}

// May be called repeatedly. listened_ remembers which GameInput issued the tokens, because the
// static _gameInput may have been replaced or cleared since; being weak, it also skips the removal
// when that object is gone.
void PixGamepadManager::stopListening() {
    if (auto input = listened_.lock()) {
        input->removeEventListener(displaykit::GameInputEvent::DEVICE_ADDED, addedToken_);
        input->removeEventListener(displaykit::GameInputEvent::DEVICE_REMOVED, removedToken_);
    }
    listened_.reset();
    addedToken_ = removedToken_ = 0;
}

void PixGamepadManager::init() {
    _activeGamepads.clear();
    _gamepads = std::vector<std::shared_ptr<PixGamepad>>();
    // Drops the listeners of an earlier init; otherwise one device event would be handled twice.
    stopListening();
    if (!_gameInput) return;
    listened_ = _gameInput;
    // The listeners hold the manager weakly. A strong pointer would keep it alive for as long as
    // they are attached, and the destructor that detaches them would not run.
    std::weak_ptr<PixGamepadManager> self = sharedAs<PixGamepadManager>();
    addedToken_ = _gameInput->addEventListenerAs<displaykit::GameInputEvent>(
        displaykit::GameInputEvent::DEVICE_ADDED, [self](displaykit::GameInputEvent& e) {
            if (auto m = self.lock()) m->onDeviceAdded(e);
        });
    removedToken_ = _gameInput->addEventListenerAs<displaykit::GameInputEvent>(
        displaykit::GameInputEvent::DEVICE_REMOVED, [self](displaykit::GameInputEvent& e) {
            if (auto m = self.lock()) m->onDeviceRemoved(e);
        });
    // Picks up devices that were connected before the listeners existed. Each one goes through
    // addGamepad, so deviceConnected is dispatched for it as well.
    for (int i = 0; i < displaykit::GameInput::get_numDevices(); i++)
        addGamepad(displaykit::GameInput::getDeviceAt(i));
}

// Calls f on each filled slot, in slot order, until f returns true. f must not add slots, since
// the loop walks the vector itself and a resize would invalidate its iterators.
template <class F>
void PixGamepadManager::eachGamepad(F f) const {
    if (!_gamepads) return;
    for (const auto& g : *_gamepads)
        if (g && f(g)) return;
}

// The id here is a position in _activeGamepads, not a slot in _gamepads. If the only device came
// in at index 2, its slot is 2 but its position is 0, so getByID(0) returns it and getByID(2)
// returns null. A place emptied by a removal also gives null.
std::shared_ptr<PixGamepad> PixGamepadManager::getByID(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= _activeGamepads.size()) return nullptr;
    return _activeGamepads[static_cast<size_t>(id)];
}

// Active here means having input now, whereas the firstActive field is set when a gamepad is
// created.
std::shared_ptr<PixGamepad> PixGamepadManager::getFirstActiveGamepad() const {
    std::shared_ptr<PixGamepad> found;
    eachGamepad([&](const std::shared_ptr<PixGamepad>& g) {
        if (g->anyInput()) found = g;
        return static_cast<bool>(found);
    });
    return found;
}

int PixGamepadManager::getFirstActiveGamepadID() const {
    auto g = getFirstActiveGamepad();
    return g ? g->id : -1;
}

// Appends to out without clearing it, in slot order, and returns the same vector. The lambda's
// false keeps the walk going past the first match.
std::vector<std::shared_ptr<PixGamepad>>& PixGamepadManager::getActiveGamepads(
    std::vector<std::shared_ptr<PixGamepad>>& out) const {
    eachGamepad([&](const std::shared_ptr<PixGamepad>& g) {
        if (g->anyInput()) out.push_back(g);
        return false;
    });
    return out;
}

std::vector<std::shared_ptr<PixGamepad>> PixGamepadManager::getActiveGamepads() const {
    std::vector<std::shared_ptr<PixGamepad>> out;
    return getActiveGamepads(out);
}

std::vector<int>& PixGamepadManager::getActiveGamepadIDs(std::vector<int>& out) const {
    eachGamepad([&](const std::shared_ptr<PixGamepad>& g) {
        if (g->anyInput()) out.push_back(g->id);
        return false;
    });
    return out;
}

std::vector<int> PixGamepadManager::getActiveGamepadIDs() const {
    std::vector<int> out;
    return getActiveGamepadIDs(out);
}

// Counts every filled slot, with or without input, unlike getActiveGamepads.
int PixGamepadManager::get_numActiveGamepads() const {
    int n = 0;
    eachGamepad([&](const std::shared_ptr<PixGamepad>&) {
        n++;
        return false;
    });
    return n;
}

bool PixGamepadManager::anyButton(PixInputStatus state) const {
    bool found = false;
    // The assigned value is also the stop signal, so the walk ends at the first gamepad that
    // answers true.
    eachGamepad([&](const std::shared_ptr<PixGamepad>& g) { return found = g->anyButton(state); });
    return found;
}

bool PixGamepadManager::anyInput() const {
    bool found = false;
    eachGamepad([&](const std::shared_ptr<PixGamepad>& g) { return found = g->anyInput(); });
    return found;
}

// Each gamepad translates buttonID through its own mapping, so one logical button may be a
// different raw button on each. ANY accepts any button in the state; NONE accepts a gamepad with
// no button in it, and one such gamepad is enough. With no gamepads every id gives false.
bool PixGamepadManager::anyHasState(int buttonID, PixInputStatus state) const {
    bool found = false;
    eachGamepad([&](const std::shared_ptr<PixGamepad>& g) {
        if (buttonID == PixGamepadInputID::ANY) {
            found = g->anyButton(state);
        } else if (buttonID == PixGamepadInputID::NONE) {
            found = !g->anyButton(state);
        } else {
            // Without a mapping the raw id is -1, the same answer mappings give for ids they do
            // not know. A null button counts as not being in the state.
            const PixGamepadButton* b = g->buttonAt(g->mapping ? g->mapping->getRawID(buttonID) : -1);
            found = b && b->hasState(state);
        }
        return found;
    });
    return found;
}

bool PixGamepadManager::anyPressed(int buttonID) const {
    return anyHasState(buttonID, PixInputStatus::PRESSED);
}
bool PixGamepadManager::anyJustPressed(int buttonID) const {
    return anyHasState(buttonID, PixInputStatus::JUST_PRESSED);
}
bool PixGamepadManager::anyJustReleased(int buttonID) const {
    return anyHasState(buttonID, PixInputStatus::JUST_RELEASED);
}

// Returns the first nonzero reading in slot order, not the largest: with 0, -0.2 and 0.9 the
// result is -0.2. A result of 0 means that no gamepad's axis is off zero.
double PixGamepadManager::anyMovedXAxis(const std::shared_ptr<PixGamepadAnalogStick>& stick) const {
    double v = 0;
    eachGamepad([&](const std::shared_ptr<PixGamepad>& g) { return (v = g->getXAxisRaw(stick)) != 0; });
    return v;
}

double PixGamepadManager::anyMovedYAxis(const std::shared_ptr<PixGamepadAnalogStick>& stick) const {
    double v = 0;
    eachGamepad([&](const std::shared_ptr<PixGamepad>& g) { return (v = g->getYAxisRaw(stick)) != 0; });
    return v;
}

void PixGamepadManager::update() {
    eachGamepad([](const std::shared_ptr<PixGamepad>& g) {
        g->update();
        return false;
    });
}

void PixGamepadManager::reset() {
    eachGamepad([](const std::shared_ptr<PixGamepad>& g) {
        g->reset();
        return false;
    });
}

void PixGamepadManager::onFocusLost() {
    eachGamepad([](const std::shared_ptr<PixGamepad>& g) {
        g->onFocusLost();
        return false;
    });
}

// Nothing to restore: a button let go at the focus loss waits in PixGamepadButton::follow until
// its control is released.
void PixGamepadManager::onFocus() {}

void PixGamepadManager::destroy() {
    if (_gamepads) PixDestroyUtil::destroyArray(*_gamepads);
    firstActive = nullptr;
    lastActive = nullptr;
    // Drops the list itself instead of just emptying it: with no list, createByID refuses new
    // gamepads and eachGamepad does nothing.
    _gamepads.reset();
    stopListening();
}

void PixGamepadManager::onDeviceAdded(displaykit::GameInputEvent& event) { addGamepad(event.device); }

void PixGamepadManager::onDeviceRemoved(displaykit::GameInputEvent& event) { removeGamepad(event.device); }

void PixGamepadManager::addGamepad(const std::shared_ptr<displaykit::GameInputDevice>& device) {
    if (!device) return;
    device->enabled = true;
    int id = findGamepadIndex(device);
    // The index doubles as the slot number, so a device that GameInput does not list cannot be
    // given a gamepad.
    if (id < 0) return;
    auto gamepad = createByID(id, getModelFromDeviceName(device->name));
    if (!gamepad) return;
    // Set before the dispatch so that handlers already see the device. removeGamepad later finds
    // the gamepad by this field.
    gamepad->_device = device;
    deviceConnected.dispatch(gamepad);
}

// Matches the stored device instead of looking up its index, so the device need not be listed by
// GameInput any more. _gamepads and its size are checked again each round because
// deviceDisconnected handlers run inside removeByID and may destroy the manager's list.
void PixGamepadManager::removeGamepad(const std::shared_ptr<displaykit::GameInputDevice>& device) {
    if (!device || !_gamepads) return;
    size_t n = _gamepads->size();
    for (size_t i = 0; i < n && _gamepads && i < _gamepads->size(); i++) {
        const auto& g = (*_gamepads)[i];
        if (g && g->_device == device) removeByID(static_cast<int>(i));
    }
}

int PixGamepadManager::findGamepadIndex(const std::shared_ptr<displaykit::GameInputDevice>& device) const {
    if (!device) return -1;
    for (int i = 0; i < displaykit::GameInput::get_numDevices(); i++)
        if (displaykit::GameInput::getDeviceAt(i) == device) return i;
    return -1;
}

// A slot that is already filled keeps its gamepad, and model is then ignored. Otherwise the list
// grows to fit: id 3 with one slot present gives four slots, with 1 and 2 null.
std::shared_ptr<PixGamepad> PixGamepadManager::createByID(int id, std::optional<PixGamepadModel> model) {
    if (!_gamepads || id < 0) return nullptr;
    auto i = static_cast<size_t>(id);
    std::shared_ptr<PixGamepad> gamepad = i < _gamepads->size() ? (*_gamepads)[i] : nullptr;
    if (!gamepad) {
        gamepad = make<PixGamepad>(id, sharedAs<PixGamepadManager>(), model);
        if (i >= _gamepads->size()) _gamepads->resize(i + 1);
        (*_gamepads)[i] = gamepad;
        // Reuses an emptied place so that the other gamepads keep their getByID numbers: with a,
        // null, c the new gamepad goes to position 1.
        auto hole = std::find(_activeGamepads.begin(), _activeGamepads.end(), nullptr);
        if (hole != _activeGamepads.end())
            *hole = gamepad;
        else
            _activeGamepads.push_back(gamepad);
    }
    lastActive = gamepad;
    if (!firstActive) firstActive = gamepad;
    return gamepad;
}

// The gamepad leaves both lists before deviceDisconnected is dispatched, so handlers no longer
// find it there, and it is destroyed only afterwards, so they still receive it intact. The local
// pointer keeps it alive in between.
void PixGamepadManager::removeByID(int id) {
    std::shared_ptr<PixGamepad> gamepad;
    if (_gamepads && id >= 0 && static_cast<size_t>(id) < _gamepads->size())
        gamepad = (*_gamepads)[static_cast<size_t>(id)];
    if (gamepad) {
        (*_gamepads)[static_cast<size_t>(id)] = nullptr;
        auto it = std::find(_activeGamepads.begin(), _activeGamepads.end(), gamepad);
        if (it != _activeGamepads.end()) {
            *it = nullptr;
            deviceDisconnected.dispatch(gamepad);
        }
        PixDestroyUtil::destroy(gamepad);
    }
    if (lastActive == gamepad) lastActive = nullptr;
    if (firstActive == gamepad) firstActive = nullptr;
}

// Guesses the model from parts of the name, after lowering ASCII letters and dropping '-' and '_':
// "Joy-Con (L)" becomes "joycon (l)" and gives SWITCH_JOYCON_LEFT. Spaces stay. Search strings
// below must be written in that reduced form, or they can never match.
PixGamepadModel PixGamepadManager::getModelFromDeviceName(const std::optional<std::string>& Name) {
    if (!Name) return PixGamepadModel::UNKNOWN;
    std::string name;
    for (char c : *Name) {
        if (c == '-' || c == '_') continue;
        name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    auto has = [&](const char* s) { return name.find(s) != std::string::npos; };
    // The first match wins, so the order of the tests matters: a name holding both "logitech" and
    // "xinput" gives LOGITECH.
    if (has("ouya")) return PixGamepadModel::OUYA;
    if (has("wireless controller") || has("ps4")) return PixGamepadModel::PS4;
    if (has("logitech")) return PixGamepadModel::LOGITECH;
    if ((has("xbox") && has("360")) || has("xinput")) return PixGamepadModel::XINPUT;
    if (has("nintendo rvlcnt01tr") || has("nintendo rvlcnt01")) return PixGamepadModel::WII_REMOTE;
    if (has("mayflash wiimote pc adapter")) return PixGamepadModel::MAYFLASH_WII_REMOTE;
    if (has("pro controller") || has("joycon l+r")) return PixGamepadModel::SWITCH_PRO;
    if (has("joycon (l)")) return PixGamepadModel::SWITCH_JOYCON_LEFT;
    if (has("joycon (r)")) return PixGamepadModel::SWITCH_JOYCON_RIGHT;
    if (has("mfi")) return PixGamepadModel::MFI;
    return PixGamepadModel::UNKNOWN;
}
