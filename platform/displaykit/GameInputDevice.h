// One game controller the game-input service lists. Controls are numbered
// the same way for every controller the system recognises: the six axes
// (left x, left y, right x, right y, left trigger, right trigger) at 0 to 5,
// then the buttons A (bottom), B (right), X (left), Y (top), back, guide,
// start, left and right stick clicks, left and right shoulders and the four
// d-pad directions at 6 to 20, and on Nintendo Switch controllers the capture
// button at 21. A joystick the system does not recognise lists its axes,
// then its buttons, then four directions per hat. Values are those the
// system held when events were last pumped.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "displaykit/GameInputControl.h"

namespace displaykit {

class GameInputDevice {
public:
    // Opens the system's device at that index (platform side; GameInput calls it).
    static std::shared_ptr<GameInputDevice> open(int systemIndex);
    ~GameInputDevice();
    GameInputDevice(const GameInputDevice&) = delete;
    GameInputDevice& operator=(const GameInputDevice&) = delete;

    // Whether the program reads this device; set by its user.
    bool enabled = false;
    // The name the system gives the device; null when it has none.
    std::optional<std::string> name;
    // Unique for the run ("gameinput-<n>").
    std::string id;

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
    void* controller_ = nullptr;
    void* joystick_ = nullptr;
    std::vector<Source> sources_;
    std::vector<std::unique_ptr<GameInputControl>> controls_;
};

}  // namespace displaykit
