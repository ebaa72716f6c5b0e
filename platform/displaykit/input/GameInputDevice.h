// One game controller the game-input service lists. Controls are numbered
// the same way for every controller the system recognises: the six axes
// (left x, left y, right x, right y, left trigger, right trigger) at 0 to 5,
// then the buttons A (bottom), B (right), X (left), Y (top), back, guide,
// start, left and right stick clicks, left and right shoulders and the four
// d-pad directions at 6 to 20, and on Nintendo Switch controllers the capture
// button at 21. The face buttons go by position, whatever their labels say. A joystick the system does not
// recognise lists its axes, then its buttons, then four directions per hat. Values are those the system held
// when events were last pumped.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "displaykit/input/GameInputControl.h"

namespace displaykit {

class GameInputDevice {
public:
    // Opens the system's device at that index (platform side; GameInput calls it).
    static std::shared_ptr<GameInputDevice> open(int systemIndex);
    ~GameInputDevice();
    GameInputDevice(const GameInputDevice&) = delete;
    GameInputDevice& operator=(const GameInputDevice&) = delete;

    // Positions of the controls in the standard layout (see above).
    enum StandardControl {
        LEFT_X = 0,
        LEFT_Y = 1,
        RIGHT_X = 2,
        RIGHT_Y = 3,
        LEFT_TRIGGER = 4,
        RIGHT_TRIGGER = 5,
        BUTTON_A = 6,
        BUTTON_B = 7,
        BUTTON_X = 8,
        BUTTON_Y = 9,
        BUTTON_BACK = 10,
        BUTTON_GUIDE = 11,
        BUTTON_START = 12,
        LEFT_STICK_CLICK = 13,
        RIGHT_STICK_CLICK = 14,
        LEFT_SHOULDER = 15,
        RIGHT_SHOULDER = 16,
        DPAD_UP = 17,
        DPAD_DOWN = 18,
        DPAD_LEFT = 19,
        DPAD_RIGHT = 20,
        BUTTON_CAPTURE = 21,
    };

    // Whether the program reads this device; set by its user.
    bool enabled = false;
    // The name the system gives the device; null when it has none.
    std::optional<std::string> name;
    // Unique for the run ("gameinput-<n>").
    std::string id;

    // True when the system recognised the controller, so its controls are in
    // the standard layout; false for a joystick listed control by control.
    bool get_standardLayout() const { return standardLayout_; }
    int get_numControls() const { return static_cast<int>(controls_.size()); }
    // The control at that index; null outside 0 … numControls − 1.
    GameInputControl* getControlAt(int index) const;

    // Platform side: the system's identity of the open device, the current
    // value of a control, and closing (after which every control reads 0).
    int systemInstance() const { return instance_; }
    double readControl(int index) const;
    void close();

private:
    GameInputDevice() = default;
    struct Source {
        enum Kind { AXIS, TRIGGER, BUTTON, HAT } kind;
        int index;
        int hatMask = 0;
    };
    int instance_ = -1;
    bool standardLayout_ = false;
    void* controller_ = nullptr;
    void* joystick_ = nullptr;
    std::vector<Source> sources_;
    std::vector<std::unique_ptr<GameInputControl>> controls_;
};

}  // namespace displaykit
