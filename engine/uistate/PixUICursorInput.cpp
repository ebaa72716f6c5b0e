// The cursor's bindings and step: the default keys and gamepad controls of its
// five commands, the gamepad it listens to, the simulated mouse press, hold
// and release on the current widget, and the events it reports.
#include "BaseScaleMode.h"
#include "IPixUIWidget.h"
#include "PixBaseMultiInput.h"
#include "PixCamera.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixGamepad.h"
#include "PixGamepadInputID.h"
#include "PixGamepadManager.h"
#include "PixKey.h"
#include "PixKeyboard.h"
#include "PixMouse.h"
#include "PixMultiGamepad.h"
#include "PixMultiGamepadAnalogStick.h"
#include "PixMultiKey.h"
#include "PixNumber.h"
#include "PixUICursor.h"
#include "PixUIMouse.h"
#include "displaykit/events/MouseEvent.h"
#include "displaykit/display/Stage.h"

namespace {
using ID = PixGamepadInputID;
using Controls = PixBaseMultiInput::Controls;

constexpr int TAB = PixKey::TAB, ENTER = PixKey::ENTER, SHIFT = PixKey::SHIFT, CONTROL = PixKey::CONTROL,
              ALT = PixKey::ALT;

// Builds a keyboard binding for one key. The combos list names keys that go with it and the
// forbiddens list keys that rule it out; leaving both out binds the key alone.
std::shared_ptr<PixBaseMultiInput> key(int code, Controls combos = std::nullopt, Controls forbiddens = std::nullopt) {
    return make<PixMultiKey>(code, std::move(combos), std::move(forbiddens));
}
}  // namespace

// Gives each of the five commands a fresh, empty list, which setDefaultKeys dereferences without a
// check. Old lists are dropped without destroying their bindings, so _clearKeys has to run first.
void PixUICursor::_newKeys() {
    for (Bindings* keys : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick})
        *keys = std::make_shared<std::vector<Binding>>();
}

// Destroys the bindings from the back of each list and leaves all five pointers null, which is why
// _checkKeys and the click queries test them. The vectors are emptied in place, so another holder
// of the same list sees it empty too.
void PixUICursor::_clearKeys() {
    for (Bindings* keys : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick}) {
        if (*keys) {
            auto& list = **keys;
            while (!list.empty()) {
                if (list.back()) list.back()->destroy();
                list.pop_back();
            }
        }
        *keys = nullptr;
    }
}

// Keeps a list free of equal bindings, so key sets that share a control can be combined: KEYS_TAB
// with KEYS_ARROWS asks for ENTER twice, yet keysClick gets it once. The binding passed in must
// not be null.
void PixUICursor::_addToKeys(std::vector<Binding>& keys, const Binding& binding) {
    for (const auto& e : keys)
        if (binding->equals(e)) return;
    keys.push_back(binding);
}

// Replaces every binding, including those added by hand, with the sets named in code. KEYS_ARROWS
// | GAMEPAD_DPAD is 256 + 65536 = 65792 and fills the lists from both sets; 0 leaves five empty
// lists. The code is remembered so that set_gamepad can rebuild the same sets.
void PixUICursor::setDefaultKeys(int code) {
    _defaultCode = code;
    _clearKeys();
    _newKeys();
    auto add = [this](Bindings& keys, const Binding& b) { _addToKeys(*keys, b); };
    auto fourKeys = [&](int up, int down, int left, int right) {
        add(keysRight, key(right));
        add(keysLeft, key(left));
        add(keysDown, key(down));
        add(keysUp, key(up));
        add(keysClick, key(ENTER));
    };
    if (code & KEYS_TAB) {
        // SHIFT is forbidden here because SHIFT+TAB is the step to the left; without that, one
        // press would trigger both keysLeft and keysRight in the same update and the two moves
        // would undo each other.
        add(keysRight, key(TAB, std::nullopt, std::vector<int>{SHIFT}));
        add(keysLeft, key(TAB, std::vector<int>{SHIFT}));
        add(keysClick, key(ENTER));
    }
    if (code & KEYS_ARROWS) fourKeys(PixKey::UP, PixKey::DOWN, PixKey::LEFT, PixKey::RIGHT);
    if (code & KEYS_WASD) fourKeys(PixKey::W, PixKey::S, PixKey::A, PixKey::D);
    if (code & KEYS_NUMPAD)
        fourKeys(PixKey::NUMPADEIGHT, PixKey::NUMPADTWO, PixKey::NUMPADFOUR, PixKey::NUMPADSIX);

    // The pad is looked up before the gamepad bindings are made because each of them is handed
    // _gamepad. A pad already chosen is kept. If none is found the bindings get null, and update
    // goes on looking and rebuilds them through set_gamepad.
    if (!_gamepad) _gamepad = getGamepad(true);

    auto button = [this](int id) -> Binding { return make<PixMultiGamepad>(_gamepad, id); };
    auto stick = [this](int id, XY axis, bool positive) -> Binding {
        return make<PixMultiGamepadAnalogStick>(_gamepad, StickInput{id, axis, positive});
    };
    if (code & GAMEPAD_DPAD) {
        add(keysLeft, button(ID::DPAD_LEFT));
        add(keysRight, button(ID::DPAD_RIGHT));
        add(keysDown, button(ID::DPAD_DOWN));
        add(keysUp, button(ID::DPAD_UP));
        add(keysClick, button(ID::A));
    }
    if (code & GAMEPAD_SHOULDER_BUTTONS) {
        add(keysLeft, button(ID::LEFT_SHOULDER));
        add(keysRight, button(ID::RIGHT_SHOULDER));
        add(keysClick, button(ID::A));
    }
    for (auto [flag, id] : {std::pair{GAMEPAD_LEFT_STICK, ID::LEFT_ANALOG_STICK},
                            std::pair{GAMEPAD_RIGHT_STICK, ID::RIGHT_ANALOG_STICK}}) {
        if (!(code & flag)) continue;
        add(keysLeft, stick(id, XY::X, false));
        add(keysRight, stick(id, XY::X, true));
        add(keysUp, stick(id, XY::Y, false));
        add(keysDown, stick(id, XY::Y, true));
        add(keysClick, button(ID::A));
    }
}

// Picks a pad by the owner's preference; the fallback then takes the first one found among the ids
// below the active count. setDefaultKeys asks with the fallback, while the polling in update asks
// without it and so accepts only the preferred pad. Returns null when there is no manager or no
// match.
std::shared_ptr<PixGamepad> PixUICursor::getGamepad(bool fallback) const {
    const auto& manager = PixG::gamepads;
    if (!manager) return nullptr;
    std::shared_ptr<PixGamepad> found;
    using K = GamepadAutoConnectPreference::Kind;
    switch (gamepadAutoConnect.kind) {
        case K::Never:
            break;
        case K::FirstActive:
            found = manager->getFirstActiveGamepad();
            break;
        case K::LastActive:
            found = manager->lastActive;
            break;
        case K::GamepadID:
            found = manager->getByID(gamepadAutoConnect.id);
            break;
    }
    if (!found && fallback) {
        const int n = manager->get_numActiveGamepads();
        for (int i = 0; i < n && !found; i++) found = manager->getByID(i);
    }
    return found;
}

// The pad is stored before the bindings are rebuilt, otherwise setDefaultKeys would bind the old
// one. With a null g, setDefaultKeys searches for a pad itself, so _gamepad may end up different
// from the returned g. Bindings added by hand are lost.
std::shared_ptr<PixGamepad> PixUICursor::set_gamepad(std::shared_ptr<PixGamepad> g) {
    _gamepad = g;
    setDefaultKeys(_defaultCode);
    for (Bindings* keys : {&keysUp, &keysDown, &keysLeft, &keysRight, &keysClick}) {
        if (!*keys) continue;
        for (const auto& b : **keys)
            if (auto pad = std::dynamic_pointer_cast<PixMultiGamepad>(b)) pad->gamepad = _gamepad;
    }
    return g;
}

void PixUICursor::update(double elapsed) {
    if (!_gamepad)
        if (auto g = getGamepad(false)) set_gamepad(g);
    // Only a mouse that has moved pulls the cursor along; a resting one would otherwise drag it
    // back each step from where the keys had put it. The visibility is noted first and restored
    // afterwards, so pointing with the mouse neither shows nor hides the finger.
    if (PixG::mouse && (PixG::mouse->x != lastMouseX || PixG::mouse->y != lastMouseY)) {
        const bool wasVisible = visible;
        jumpToXY(PixG::mouse->x, PixG::mouse->y);
        set_visible(wasVisible);
        lastMouseX = PixG::mouse->x;
        lastMouseY = PixG::mouse->y;
    }
    _checkKeys();
    // Time is added after _checkKeys, so a press that has just set _clickTime to 0 leaves this
    // step above 0, and the release test in the next step can pass.
    _clickTime += elapsed;
    PixUISprite::update(elapsed);
}

// Moves come before the click, so a direction and a click in the same step press the widget just
// reached. Each direction moves at most once per step however many of its bindings fire, but two
// directions can both move.
void PixUICursor::_checkKeys() {
    const int noted = location;
    const bool wasVisible = visible;
    const std::pair<Bindings*, std::pair<int, int>> directions[] = {
        {&keysUp, {0, -1}}, {&keysDown, {0, 1}}, {&keysLeft, {-1, 0}}, {&keysRight, {1, 0}}};
    for (const auto& [keys, step] : directions) {
        if (!*keys) continue;
        // Walked by index: a move may call back into code that rebinds.
        for (size_t i = 0; *keys && i < (*keys)->size(); i++) {
            if ((**keys)[i]->justPressed()) {
                _doInput(step.first, step.second);
                break;
            }
        }
    }
    // A move that made a hidden cursor visible is taken back, so the first input only shows the
    // finger where it was: hidden at 3, a step right reaches 4 and is reset to 3. If the list has
    // become shorter, the place is cut to its last widget, so 5 in a list of 3 gives 2; an empty
    // list gives -1.
    if (!wasVisible && visible && noted != -1) {
        const int last = _widgets ? static_cast<int>(_widgets->size()) - 1 : -1;
        location = std::min(noted, last);
        _updateCursor();
    }
    if (_clickKeysJustPressed()) {
        // A direction handled earlier in this step may already have used up the flag in _doInput,
        // and then the click goes through.
        if (ignoreNextInput) {
            ignoreNextInput = false;
        } else {
            _clickPressed = true;
            _clickTime = 0;
            _doPress();
        }
    }
    // Only a press that was taken is held and released: a swallowed one
    // sends nothing, and never parks the mouse.
    if (_clickKeysPressed()) {
        // Repeated on every step of the hold, so the parked pointer follows a widget that moves or
        // a cursor that changes place.
        if (_clickPressed) _doMouseMove();
    } else if (_clickTime > 0 && _clickPressed) {
        _doRelease();
        _clickPressed = false;
    }
}

bool PixUICursor::_clickKeysJustPressed() const {
    if (!keysClick) return false;
    for (const auto& b : *keysClick)
        if (b->justPressed()) return true;
    return false;
}

bool PixUICursor::_clickKeysPressed() const {
    if (!keysClick) return false;
    for (const auto& b : *keysClick)
        if (b->pressed()) return true;
    return false;
}

// Gives the centre of the current widget, or null when there is no current widget, it is not a
// PixObject or no camera exists. At a total scale of 1, a widget at (100, 50) sized 80 by 20 gives
// (140, 60). A caller that asked for the point hands it back with put().
PixPoint::Ptr PixUICursor::_getWidgetPoint(std::shared_ptr<PixCamera> camera) const {
    if (!camera) camera = PixG::camera;
    auto object = std::dynamic_pointer_cast<PixObject>(getCurrentWidget());
    if (!object || !camera) return nullptr;
    PixPoint::Ptr p = object->getScreenPosition();
    p->x *= camera->totalScaleX;
    p->y *= camera->totalScaleY;
    p->x += object->get_width() * 0.5;
    p->y += object->get_height() * 0.5;
    return p;
}

namespace {
// Without a scale mode the factor is 1, so positions pass through undivided.
double scaleX() { return PixG::scaleMode && PixG::scaleMode->scale ? PixG::scaleMode->scale->x : 1.0; }
double scaleY() { return PixG::scaleMode && PixG::scaleMode->scale ? PixG::scaleMode->scale->y : 1.0; }
double zoom() { return PixG::camera ? PixG::camera->zoom : 1.0; }
bool held(int code) { return PixG::keys && PixG::keys->checkStatus(code, PixInputStatus::PRESSED); }
}  // namespace

// Sends one event to the stage with the current state of CONTROL, ALT and SHIFT, so listeners see
// modifiers held during a simulated click as they would with a real one. Without a stage nothing
// is sent.
void PixUICursor::dispatchMouse(const char* type, double px, double py) {
    auto stage = PixG::get_stage();
    if (!stage) return;
    displaykit::MouseEvent event(type, true, false, px, py, held(CONTROL), held(ALT), held(SHIFT));
    stage->dispatchEvent(event);
}

// Parks the engine mouse on the point. Positions are divided by the scale mode's factor and cut to
// whole numbers: 300 at a scale of 1.5 becomes 200. A point supplied by the caller is left for the
// caller to put back.
void PixUICursor::_doMouseMove(PixPoint::Ptr point) {
    const bool made = !point;
    if (made) point = _getWidgetPoint();
    if (!point) return;
    if (dispatchEvents) {
        if (PixG::mouse) {
            PixG::mouse->_globalScreenX = PixNumber::toInt(point->x / scaleX());
            PixG::mouse->_globalScreenY = PixNumber::toInt(point->y / scaleY());
            PixG::mouse->updatePositions();
        }
        // From here PixUIMouse::update restores the parked position after each engine update,
        // until releaseMouse turns the switch on again.
        if (_newMouse) _newMouse->updateGlobalScreenPosition = false;
        dispatchMouse(displaykit::MouseEvent::MOUSE_MOVE, point->x, point->y);
    }
    if (made) point->put();
}

// The stage hears of the press before the owner does, and "cursor_down" goes out even when
// dispatchEvents is off. The local copy of the widget keeps it alive while listeners run, even if
// they remove it from the cursor.
void PixUICursor::_doPress(PixPoint::Ptr point) {
    Widget widget = getCurrentWidget();
    if (!widget) return;
    const bool made = !point;
    if (made) point = _getWidgetPoint();
    if (!point) return;
    if (dispatchEvents) dispatchMouse(displaykit::MouseEvent::MOUSE_DOWN, point->x * zoom(), point->y * zoom());
    if (callback) callback("cursor_down", Dynamic(std::dynamic_pointer_cast<PixReflectable>(widget)));
    if (made) point->put();
}

void PixUICursor::_doRelease(PixPoint::Ptr point) {
    Widget widget = getCurrentWidget();
    const bool made = !point;
    if (widget && made) point = _getWidgetPoint();
    // The widget may have gone while the press was held: nothing is sent, but
    // the pointer still goes back to the real mouse.
    if (!widget || !point) {
        if (_newMouse && !_newMouse->updateGlobalScreenPosition) releaseMouse();
        return;
    }
    if (dispatchEvents) {
        dispatchMouse(displaykit::MouseEvent::MOUSE_UP, point->x * zoom(), point->y * zoom());
        // CLICK follows only a press that _checkKeys took, which is why _checkKeys clears
        // _clickPressed after this call and not before. "cursor_click" does not depend on the
        // flag.
        if (_clickPressed) dispatchMouse(displaykit::MouseEvent::CLICK, point->x * zoom(), point->y * zoom());
    }
    if (callback) callback("cursor_click", Dynamic(std::dynamic_pointer_cast<PixReflectable>(widget)));
    if (made) point->put();
    // Done last, so listeners to the events above still find the mouse on the widget.
    releaseMouse();
}

void PixUICursor::releaseMouse() {
    if (!_newMouse) return;
    _newMouse->updateGlobalScreenPosition = true;
    if (PixG::game) {
        // The window position is cut to a whole number both before and after the division: 301.7
        // becomes 301, and at a scale of 1.5 that gives 200.
        _newMouse->_globalScreenX =
            PixNumber::toInt(PixNumber::toInt(PixG::game->get_mouseX()) / scaleX());
        _newMouse->_globalScreenY =
            PixNumber::toInt(PixNumber::toInt(PixG::game->get_mouseY()) / scaleY());
    }
    _newMouse->updatePositions();
}
