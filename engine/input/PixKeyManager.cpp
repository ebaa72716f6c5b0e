/*
 * Turns the stage's key events into per-key state records and answers queries about them. init
 * attaches the listeners; onKeyDown and onKeyUp then resolve a code, halt the events of listed
 * keys and, while enabled, change the record through updateKeyStates. update ages the records once
 * per step. A release that arrives before a step has seen its press waits in _pendingReleases, so
 * that the press can show first. Queries read the records directly or go through the four lists,
 * which call back into checkStatus. After destroy, key lookups find nothing.
 */
#include "PixKeyManager.h"

#include <algorithm>
#include <cmath>

#include "PixClass.h"
#include "PixKey.h"
#include "displaykit/events/KeyboardEvent.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Stage.h"

namespace {
using S = PixInputStatus;

bool isState(S s) {
    return s == S::JUST_RELEASED || s == S::RELEASED || s == S::PRESSED || s == S::JUST_PRESSED;
}

// The identity of the physical key behind an event.
int64_t nativeKey(const displaykit::KeyboardEvent& e) {
    // Location fills the upper 32 bits and the code the lower, so keys with the same code at
    // different locations stay distinct: location 1 with code 16 gives 4294967312.
    return (static_cast<int64_t>(e.keyLocation) << 32) | e.keyCode;
}
}  // namespace

const PixClass& PixKeyManager::staticClass() {
    static const PixClass& cls = PixClass::define<PixKeyManager>("pix.input.keyboard.PixKeyManager")
                                     .implements<IPixInputManager>()
                                     .field("enabled", &PixKeyManager::enabled)
                                     .field("preventDefaultKeys", &PixKeyManager::preventDefaultKeys)
                                     .field("pressed", &PixKeyManager::pressed)
                                     .field("justPressed", &PixKeyManager::justPressed)
                                     .field("released", &PixKeyManager::released)
                                     .field("justReleased", &PixKeyManager::justReleased)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixKeyManager)

PixKeyManager::~PixKeyManager() { removeStageListeners(); }

void PixKeyManager::init(KeyListFactory keyListFactory) {
    _keyListMap.emplace();
    _keyListArray.emplace();
    preventDefaultKeys.clear();
    enabled = true;

    // The listeners hold the manager weakly: events reaching a manager that is
    // gone, or destroyed, change nothing.
    std::weak_ptr<PixKeyManager> self = sharedAs<PixKeyManager>();
    auto stage = displaykit::Lib::stage();
    _stage = stage;
    _keyDownToken = stage->addEventListenerAs<displaykit::KeyboardEvent>(
        displaykit::KeyboardEvent::KEY_DOWN, [self](displaykit::KeyboardEvent& e) {
            if (auto m = self.lock()) m->onKeyDown(e);
        });
    _keyUpToken = stage->addEventListenerAs<displaykit::KeyboardEvent>(displaykit::KeyboardEvent::KEY_UP,
                                                                       [self](displaykit::KeyboardEvent& e) {
                                                                           if (auto m = self.lock())
                                                                               m->onKeyUp(e);
                                                                       });

    pressed = keyListFactory(S::PRESSED, self);
    released = keyListFactory(S::RELEASED, self);
    justPressed = keyListFactory(S::JUST_PRESSED, self);
    justReleased = keyListFactory(S::JUST_RELEASED, self);
}

// Can run twice, as when destroy comes before the destructor: the first call clears _stage, so the
// second finds nothing to remove.
void PixKeyManager::removeStageListeners() {
    if (auto stage = _stage.lock()) {
        stage->removeEventListener(displaykit::KeyboardEvent::KEY_DOWN, _keyDownToken);
        stage->removeEventListener(displaykit::KeyboardEvent::KEY_UP, _keyUpToken);
    }
    _stage.reset();
    _keyDownToken = _keyUpToken = 0;
}

bool PixKeyManager::anyPressed(const std::vector<int>& keyArray) const {
    return checkKeyArrayState(keyArray, S::PRESSED);
}
bool PixKeyManager::anyJustPressed(const std::vector<int>& keyArray) const {
    return checkKeyArrayState(keyArray, S::JUST_PRESSED);
}
bool PixKeyManager::anyJustReleased(const std::vector<int>& keyArray) const {
    return checkKeyArrayState(keyArray, S::JUST_RELEASED);
}

namespace {
// Follows the order of the key array, not the order in which keys were pressed; NONE when nothing
// matches or the array is gone.
template <class Test>
int firstWith(const std::optional<std::vector<std::shared_ptr<PixInput>>>& keys, Test test) {
    if (!keys) return PixKey::NONE;
    for (const auto& key : *keys) {
        if (key && test(key->current)) return key->ID;
    }
    return PixKey::NONE;
}
}  // namespace

int PixKeyManager::firstPressed() const {
    return firstWith(_keyListArray, [](S s) { return s == S::PRESSED || s == S::JUST_PRESSED; });
}
int PixKeyManager::firstJustPressed() const {
    return firstWith(_keyListArray, [](S s) { return s == S::JUST_PRESSED; });
}
int PixKeyManager::firstJustReleased() const {
    return firstWith(_keyListArray, [](S s) { return s == S::JUST_RELEASED; });
}

const PixKeyList* PixKeyManager::listOf(PixInputStatus status) const {
    switch (status) {
        case S::JUST_RELEASED:
            return justReleased.get();
        case S::RELEASED:
            return released.get();
        case S::PRESSED:
            return pressed.get();
        case S::JUST_PRESSED:
            return justPressed.get();
    }
    return nullptr;
}

// ANY and NONE go to the list for the state, whose get_ANY and get_NONE call back here with the
// records' IDs. A record must therefore not have ANY or NONE as its ID, or the calls could recurse
// without end.
bool PixKeyManager::checkStatus(int keyCode, PixInputStatus status) const {
    if (keyCode == PixKey::ANY) {
        const PixKeyList* list = listOf(status);
        return list && list->get_ANY();
    }
    if (keyCode == PixKey::NONE) {
        const PixKeyList* list = listOf(status);
        return list && list->get_NONE();
    }
    // A code without a record is false for every state, RELEASED included.
    auto key = getKey(keyCode);
    return key && key->hasState(status);
}

std::vector<std::shared_ptr<PixInput>> PixKeyManager::getIsDown() const {
    std::vector<std::shared_ptr<PixInput>> down;
    if (!_keyListArray) return down;
    for (const auto& key : *_keyListArray) {
        // The result shares the live records, so their states go on changing after the call.
        if (key && key->get_pressed()) down.push_back(key);
    }
    return down;
}

void PixKeyManager::destroy() {
    _keyListArray.reset();
    _keyListMap.reset();
    _downCodes.clear();
    _pendingReleases.clear();
    removeStageListeners();
}

void PixKeyManager::releaseAll() {
    _downCodes.clear();
    _pendingReleases.clear();
    if (!_keyListArray) return;
    for (size_t i = 0; i < _keyListArray->size(); ++i) {
        // Records already up are released too, which turns JUST_RELEASED into RELEASED;
        // onFocusLost skips those.
        if ((*_keyListArray)[i]) (*_keyListArray)[i]->release();
    }
}

void PixKeyManager::reset() { releaseAll(); }

void PixKeyManager::update() {
    if (!_keyListArray) return;
    // A tap's release waits until a step has seen its press.
    for (size_t i = 0; i < _pendingReleases.size();) {
        auto key = getKey(_pendingReleases[i]);
        // A press counts as seen once an update has copied JUST_PRESSED into last. For a tap
        // within one step, the first update leaves the release waiting, the second turns the
        // record to JUST_RELEASED and the third settles it at RELEASED.
        if (key && !(key->current == S::JUST_PRESSED && key->last != S::JUST_PRESSED)) {
            // A record already up is not released again, as that would cut its JUST_RELEASED
            // short.
            if (key->get_pressed()) key->release();
            _pendingReleases.erase(_pendingReleases.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (!key) {
            _pendingReleases.erase(_pendingReleases.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Runs after the pending releases: updating first would mark a new press as seen and release
    // it in the same call, before a step could read it.
    for (size_t i = 0; i < _keyListArray->size(); ++i) {
        if ((*_keyListArray)[i]) (*_keyListArray)[i]->update();
    }
}

// True as soon as one code matches; an empty array gives false. NONE in the array matches when no
// key at all has the state.
bool PixKeyManager::checkKeyArrayState(const std::vector<int>& keyArray, PixInputStatus state) const {
    for (int code : keyArray) {
        if (code == PixKey::ANY || code == PixKey::NONE) {
            if (!isState(state)) continue;
            const PixKeyList* list = listOf(state);
            if (list && (code == PixKey::ANY ? list->get_ANY() : list->get_NONE())) return true;
            continue;
        }
        auto key = getKey(code);
        if (key && key->hasState(state)) return true;
    }
    return false;
}

void PixKeyManager::onKeyUp(displaykit::KeyboardEvent& event) {
    int code = resolveKeyCode(event);
    // A key whose up event resolves to another code than its down event did
    // (a modifier changed in between) releases the record it pressed.
    auto remembered = _downCodes.find(nativeKey(event));
    if (remembered != _downCodes.end()) {
        auto key = getKey(code);
        // The remembered code is used only if the freshly resolved one has no record that is down.
        if (!(key && key->get_pressed())) code = remembered->second;
        _downCodes.erase(remembered);
    }
    handlePreventDefaultKeys(code, event);
    // While disabled, _downCodes and the halting of events still work; only states and times stand
    // still.
    if (!enabled) return;
    updateKeyStates(code, false, event.timeStamp);
}

void PixKeyManager::onKeyDown(displaykit::KeyboardEvent& event) {
    int code = resolveKeyCode(event);
    if (_keyListMap) _downCodes[nativeKey(event)] = code;
    handlePreventDefaultKeys(code, event);
    if (!enabled) return;
    updateKeyStates(code, true, event.timeStamp);
}

void PixKeyManager::handlePreventDefaultKeys(int keyCode, displaykit::KeyboardEvent& event) {
    auto key = getKey(keyCode);
    if (!key) return;
    if (std::find(preventDefaultKeys.begin(), preventDefaultKeys.end(), key->ID) !=
        preventDefaultKeys.end()) {
        event.stopImmediatePropagation();
        event.stopPropagation();
    }
}

bool PixKeyManager::inKeyArray(const std::vector<int>& keyArray, displaykit::KeyboardEvent& event) {
    int code = resolveKeyCode(event);
    for (int k : keyArray) {
        // ANY in the array matches whatever the event's code is; NONE gets no special treatment
        // here.
        if (k == code || k == PixKey::ANY) return true;
    }
    return false;
}

int PixKeyManager::resolveKeyCode(displaykit::KeyboardEvent& event) {
    return static_cast<int>(event.keyCode);
}

void PixKeyManager::updateKeyStates(int keyCode, bool down, double time) {
    auto key = getKey(keyCode);
    if (!key) return;
    const auto pending = std::find(_pendingReleases.begin(), _pendingReleases.end(), keyCode);
    if (down && pending != _pendingReleases.end()) {
        // The new down cancels the waiting release. An unseen press stays as it is; a seen one
        // goes through release and press below, from JUST_RELEASED to JUST_PRESSED, so the next
        // step reads a second press.
        _pendingReleases.erase(pending);
        // Down, up and down again before a step: the first press is still the one to show.
        if (key->current == S::JUST_PRESSED && key->last != S::JUST_PRESSED) return;
        // A second tap after a step saw the first: the first's release gives way to it.
        key->release();
    }
    KeyTimes& times = _times[keyCode];
    if (down) {
        // Repeated downs of a held key keep the time of the first.
        if (!key->get_pressed()) times.down = time;
        key->press();
        return;
    }
    if (key->get_pressed()) times.up = time;
    // No step has seen this press yet: it shows first, the release a step later.
    if (key->current == S::JUST_PRESSED && key->last != S::JUST_PRESSED) {
        // One waiting entry per code is enough, since update releases the record once.
        if (pending == _pendingReleases.end()) _pendingReleases.push_back(keyCode);
        return;
    }
    key->release();
}

namespace {
// NaN stands for a time not recorded and becomes no value.
std::optional<double> known(double t) { return std::isnan(t) ? std::nullopt : std::optional<double>(t); }
}  // namespace

// Gives the time stamp of the last event that took the key from up to down; it remains after the
// release.
std::optional<double> PixKeyManager::pressedAt(int keyCode) const {
    auto it = _times.find(keyCode);
    return it == _times.end() ? std::nullopt : known(it->second.down);
}

std::optional<double> PixKeyManager::releasedAt(int keyCode) const {
    auto it = _times.find(keyCode);
    return it == _times.end() ? std::nullopt : known(it->second.up);
}

// Nothing is restored here: onFocusLost let go of the held keys, and a new down event presses them
// again.
void PixKeyManager::onFocus() {}

void PixKeyManager::onFocusLost() {
    // Every key still down is let go. A key whose up came just before (the
    // system sends the ups of held keys ahead of the focus loss) keeps the
    // release it has not yet shown to a step: released once more it would
    // read as up without ever having been let go, and what waits for its
    // release (a lane's receptor) would stay pressed.
    _downCodes.clear();
    // Those records normally still read as down, so the loop below releases them now.
    _pendingReleases.clear();
    if (!_keyListArray) return;
    for (const auto& key : *_keyListArray)
        if (key && key->get_pressed()) key->release();
}

// Null for a code without a record and after destroy, so callers test the result.
std::shared_ptr<PixInput> PixKeyManager::getKey(int keyCode) const {
    if (!_keyListMap) return nullptr;
    auto it = _keyListMap->find(keyCode);
    return it == _keyListMap->end() ? nullptr : it->second;
}
