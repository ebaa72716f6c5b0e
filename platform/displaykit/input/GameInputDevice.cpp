/*
 * Turns an SDL game controller or plain joystick into a numbered list of controls and reads them
 * on demand. Opening a device fills a table of sources and then makes one control per entry with
 * the same index. A control asked for its value passes that index back to its device, which looks
 * up the source and queries SDL. Closing clears the handles, and from then on reads give 0.
 */
#include "displaykit/input/GameInputDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace displaykit {

namespace {

// Goes up with each successful open and is never reset, so a controller that is unplugged and
// comes back gets a new id.
int gNextDeviceId = 0;

// SDL's own controller type decides first; the name is searched, ignoring case, only when the type
// is none of the Switch ones.
bool isSwitchController(SDL_GameController* gc, const char* name) {
    switch (SDL_GameControllerGetType(gc)) {
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
            return true;
        default:
            break;
    }
    if (!name) return false;
    std::string lower(name);
    // Taken as unsigned char because std::tolower is undefined for negative values, which
    // non-ASCII bytes of a name can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("joy-con") != std::string::npos || lower.find("pro controller") != std::string::npos;
}

// Sint16 reaches from -32768 to 32767, so the lowest value would come out just under -1 without
// the clamp.
double axisValue(Sint16 v) { return std::max(-1.0, v / 32767.0); }

}  // namespace

double GameInputControl::get_value() const { return device_ ? device_->readControl(index_) : 0; }

// The order of the pushes below is the control numbering and must agree with StandardControl.
// Gives null when SDL cannot open the device.
std::shared_ptr<GameInputDevice> GameInputDevice::open(int systemIndex) {
    std::shared_ptr<GameInputDevice> device(new GameInputDevice());
    const char* name = nullptr;
    if (SDL_IsGameController(systemIndex)) {
        auto* gc = SDL_GameControllerOpen(systemIndex);
        if (!gc) return nullptr;
        device->controller_ = gc;
        device->standardLayout_ = true;
        // This joystick belongs to the controller, so close() releases only the controller.
        device->joystick_ = SDL_GameControllerGetJoystick(gc);
        name = SDL_GameControllerName(gc);
        for (int a = 0; a < 4; ++a) device->sources_.push_back({Source::AXIS, a});
        device->sources_.push_back({Source::TRIGGER, SDL_CONTROLLER_AXIS_TRIGGERLEFT});
        device->sources_.push_back({Source::TRIGGER, SDL_CONTROLLER_AXIS_TRIGGERRIGHT});
        // Fifteen buttons follow the six axes, so A lands at 6 and d-pad right at 20.
        for (int b = SDL_CONTROLLER_BUTTON_A; b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT; ++b)
            device->sources_.push_back({Source::BUTTON, b});
        if (isSwitchController(gc, name))
            device->sources_.push_back({Source::BUTTON, SDL_CONTROLLER_BUTTON_MISC1});
    } else {
        auto* js = SDL_JoystickOpen(systemIndex);
        if (!js) return nullptr;
        device->joystick_ = js;
        name = SDL_JoystickName(js);
        for (int a = 0, n = SDL_JoystickNumAxes(js); a < n; ++a)
            device->sources_.push_back({Source::AXIS, a});
        for (int b = 0, n = SDL_JoystickNumButtons(js); b < n; ++b)
            device->sources_.push_back({Source::BUTTON, b});
        for (int h = 0, n = SDL_JoystickNumHats(js); h < n; ++h)
            for (int mask : {SDL_HAT_UP, SDL_HAT_DOWN, SDL_HAT_LEFT, SDL_HAT_RIGHT})
                device->sources_.push_back({Source::HAT, h, mask});
    }
    device->instance_ = SDL_JoystickInstanceID(static_cast<SDL_Joystick*>(device->joystick_));
    if (name) device->name = std::string(name);
    device->id = "gameinput-" + std::to_string(gNextDeviceId++);
    for (size_t i = 0; i < device->sources_.size(); ++i) {
        const Source& s = device->sources_[i];
        // The number is the place in the whole list, not within its kind: the first standard
        // button is "BUTTON_6".
        const char* kind = s.kind == Source::BUTTON || s.kind == Source::HAT ? "BUTTON_" : "AXIS_";
        double min = s.kind == Source::AXIS ? -1 : 0;
        device->controls_.push_back(std::make_unique<GameInputControl>(device.get(), static_cast<int>(i),
                                                                       kind + std::to_string(i), min, 1.0));
    }
    return device;
}

GameInputDevice::~GameInputDevice() { close(); }

GameInputControl* GameInputDevice::getControlAt(int index) const {
    if (index < 0 || index >= get_numControls()) return nullptr;
    return controls_[static_cast<size_t>(index)].get();
}

double GameInputDevice::readControl(int index) const {
    if (!joystick_ || index < 0 || index >= static_cast<int>(sources_.size())) return 0;
    const Source& s = sources_[static_cast<size_t>(index)];
    auto* gc = static_cast<SDL_GameController*>(controller_);
    auto* js = static_cast<SDL_Joystick*>(joystick_);
    switch (s.kind) {
        case Source::AXIS:
        case Source::TRIGGER:
            // SDL reports controller triggers from 0 to 32767, so the same scaling gives them 0 to
            // 1.
            return axisValue(gc ? SDL_GameControllerGetAxis(gc, static_cast<SDL_GameControllerAxis>(s.index))
                                : SDL_JoystickGetAxis(js, s.index));
        case Source::BUTTON:
            return (gc ? SDL_GameControllerGetButton(gc, static_cast<SDL_GameControllerButton>(s.index))
                       : SDL_JoystickGetButton(js, s.index))
                       ? 1.0
                       : 0.0;
        case Source::HAT:
            return (SDL_JoystickGetHat(js, s.index) & s.hatMask) ? 1.0 : 0.0;
    }
    return 0;
}

// Can run twice, as the destructor calls it again after an explicit close; the cleared handles
// make the second call do nothing.
void GameInputDevice::close() {
    if (controller_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
    else if (joystick_)
        SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
    controller_ = nullptr;
    joystick_ = nullptr;
}

}  // namespace displaykit
