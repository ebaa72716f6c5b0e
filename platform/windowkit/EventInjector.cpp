/*
 * Builds SDL events by hand and queues them, and drives virtual controllers through SDL's joystick
 * calls. Keyboard, text, mouse, touch and window calls each fill a zeroed event and hand it to one
 * `push` helper. Controllers work differently: attaching registers a virtual device and returns a
 * handle, the axis and button calls set that device's state, and SDL itself turns the changes into
 * events. A handle is good from a successful attach until `detachGamepad`; calls with an unknown
 * one do nothing.
 */
#include "windowkit/EventInjector.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "displaykit/input/GameInput.h"
#include "windowkit/Application.h"
#include "windowkit/System.h"
#include "windowkit/Window.h"

namespace windowkit {

namespace {

// 0 when there is no application or window yet; SDL numbers its windows from 1, so 0 names none of
// them.
uint32_t windowId() {
    Application* app = Application::current();
    return app && app->window() ? app->window()->id() : 0;
}

// Each flag is translated on its own, so SHIFT | CTRL (3) gives both SDL bits. Held keys are
// reported as the left-hand ones, which also match SDL's either-side masks such as KMOD_SHIFT.
Uint16 sdlMods(int mods) {
    Uint16 m = 0;
    if (mods & EventInjector::SHIFT) m |= KMOD_LSHIFT;
    if (mods & EventInjector::CTRL) m |= KMOD_LCTRL;
    if (mods & EventInjector::ALT) m |= KMOD_LALT;
    if (mods & EventInjector::CAPS) m |= KMOD_CAPS;
    if (mods & EventInjector::NUM) m |= KMOD_NUM;
    return m;
}

// The injector's own handles on its virtual controllers, by system instance.
struct VirtualPad {
    SDL_Joystick* joystick;
    // Recognised as a game controller (standard layout), not a plain joystick.
    bool controller;
};
// Keyed by SDL's instance id rather than the device index, because indices shift as devices come
// and go.
std::map<int, VirtualPad>& virtualPads() {
    static std::map<int, VirtualPad> pads;
    return pads;
}

// SDL's attach call returns a device index; opening that index gives the joystick, whose instance
// id becomes the handle. Returns -1 when either step fails, and then no entry is stored.
int attachVirtual(const SDL_VirtualJoystickDesc& desc, bool controller) {
    displaykit::GameInput::start();
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return -1;
    SDL_Joystick* js = SDL_JoystickOpen(index);
    if (!js) return -1;
    int handle = SDL_JoystickInstanceID(js);
    virtualPads()[handle] = {js, controller};
    return handle;
}

// SDL copies the event into its queue, so the caller's local one may go out of scope as soon as
// this returns.
void push(SDL_Event& e) {
    System::initVideo();
    SDL_PushEvent(&e);
}

void windowEvent(Uint8 kind, int a = 0, int b = 0) {
    SDL_Event e;
    // Zeroed first, so fields not set below, the timestamp among them, hold 0 rather than stack
    // leftovers.
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId();
    e.window.event = kind;
    e.window.data1 = a;
    e.window.data2 = b;
    push(e);
}

}  // namespace

void EventInjector::key(const std::string& keyName, bool down, int mods, bool repeat) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = windowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    // An unknown name gives SDLK_UNKNOWN, and the event is still sent. "A" gives the lower-case
    // key code SDLK_a; upper case is a matter of the modifiers and of `text`.
    SDL_Keycode k = SDL_GetKeyFromName(keyName.c_str());
    e.key.keysym.sym = k;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    // Pushed events leave SDL's own keyboard state alone, so held modifiers must travel in each
    // event.
    e.key.keysym.mod = sdlMods(mods);
    push(e);
}

void EventInjector::text(const std::string& utf8) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    e.text.windowID = windowId();
    // Copies at most one byte less than the buffer, and the zeroed last byte ends the string.
    // SDL2's buffer has 32 bytes, so a call carries up to 31 bytes of UTF-8.
    std::strncpy(e.text.text, utf8.c_str(), sizeof(e.text.text) - 1);
    push(e);
}

void EventInjector::focus(bool gained) {
    windowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

void EventInjector::resize(int width, int height) {
    // Only reports a new size; the real window is not resized.
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, width, height);
}
void EventInjector::mouseLeave() { windowEvent(SDL_WINDOWEVENT_LEAVE); }
void EventInjector::close() { windowEvent(SDL_WINDOWEVENT_CLOSE); }

// Asks the whole program to end, so unlike `close` it carries no window id.
void EventInjector::quit() {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_QUIT;
    push(e);
}

void EventInjector::mouseButton(int button, bool down, int x, int y, int clicks) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = windowId();
    // Any number other than 1 or 2 counts as the right button.
    e.button.button = button == 1 ? SDL_BUTTON_LEFT : button == 2 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_RIGHT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = static_cast<Uint8>(clicks);
    e.button.x = x;
    e.button.y = y;
    push(e);
}

// Relative motion and the held-button mask stay 0, so a drag shows only through the earlier button
// event and the new position.
void EventInjector::mouseMove(int x, int y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId();
    e.motion.x = x;
    e.motion.y = y;
    push(e);
}

void EventInjector::wheel(int dy) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = windowId();
    e.wheel.y = dy;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    push(e);
}

void EventInjector::finger(int kind, int64_t fingerId, double x, double y, double pressure) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    // Any kind other than 0 or 1 lifts the finger.
    e.type = kind == 0 ? SDL_FINGERDOWN : kind == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
    // All fingers share one touch device and are told apart by `fingerId`; give the same id for a
    // finger's down, moves and up.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = fingerId;
    e.tfinger.x = static_cast<float>(x);
    e.tfinger.y = static_cast<float>(y);
    e.tfinger.pressure = static_cast<float>(pressure);
    push(e);
}

int EventInjector::attachGamepad(const std::string& name) {
    SDL_VirtualJoystickDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name.c_str();
    int handle = attachVirtual(desc, true);
    // Must come before the lookup below, as `operator[]` would create an entry with a null
    // joystick for -1.
    if (handle < 0) return -1;
    // A virtual controller's triggers span their whole axis: released at the bottom.
    SDL_Joystick* js = virtualPads()[handle].joystick;
    // A new axis starts at 0, the middle of its range, which would read as a trigger pressed
    // halfway.
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    return handle;
}

int EventInjector::attachJoystick(const std::string& name, int axes, int buttons) {
    SDL_VirtualJoystickDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    // Negative counts become 0 before the cast; -1 would otherwise wrap to 65535.
    desc.naxes = static_cast<Uint16>(std::max(axes, 0));
    desc.nbuttons = static_cast<Uint16>(std::max(buttons, 0));
    desc.name = name.c_str();
    return attachVirtual(desc, false);
}

void EventInjector::gamepadAxis(int handle, int axis, double value) {
    auto it = virtualPads().find(handle);
    if (it == virtualPads().end()) return;
    // Sticks and plain joystick axes scale evenly around 0: 1 gives 32767, -1 gives -32767, and
    // 0.5 gives 16383 after the cast cuts the fraction.
    double v = std::clamp(value, -1.0, 1.0) * 32767.0;
    // On a controller, axes 4 and 5 stretch 0 to 1 over the full range: 0 gives -32768, 0.5 gives
    // 0 and 1 gives 32767. A plain joystick's axes 4 and 5 keep the scaling above.
    if (it->second.controller &&
        (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT))
        v = std::clamp(value, 0.0, 1.0) * 65535.0 - 32768.0;
    SDL_JoystickSetVirtualAxis(it->second.joystick, axis,
                               static_cast<Sint16>(std::clamp(v, -32768.0, 32767.0)));
}

void EventInjector::gamepadButton(int handle, int button, bool down) {
    auto it = virtualPads().find(handle);
    if (it == virtualPads().end()) return;
    SDL_JoystickSetVirtualButton(it->second.joystick, button, down ? 1 : 0);
}

// The entry goes first, so a second call with the same handle finds nothing and returns.
void EventInjector::detachGamepad(int handle) {
    auto it = virtualPads().find(handle);
    if (it == virtualPads().end()) return;
    SDL_JoystickClose(it->second.joystick);
    virtualPads().erase(it);
    // Detaching wants the current device index, so it is searched for by instance id. The loop
    // returns right after the detach, before shifted indices could matter.
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == handle) {
            SDL_JoystickDetachVirtual(i);
            return;
        }
    }
}

}  // namespace windowkit
