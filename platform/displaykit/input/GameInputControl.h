// One control of a game-input device (a stick axis, a trigger or a button),
// read at the moment it is asked: axes from -1 to 1, triggers from 0 to 1,
// buttons 0 or 1.
#pragma once
#include <string>

namespace displaykit {

class GameInputDevice;

class GameInputControl {
public:
    GameInputControl(GameInputDevice* device, int index, std::string id, double minValue, double maxValue)
        : id(std::move(id)), minValue(minValue), maxValue(maxValue), index_(index), device_(device) {}

    // "AXIS_0", "BUTTON_6", ...: what kind of control this is and its position.
    const std::string id;
    const double minValue;
    const double maxValue;

    double get_value() const;
    GameInputDevice* get_device() const { return device_; }
    int get_index() const { return index_; }

private:
    int index_;
    GameInputDevice* device_;
};

}  // namespace displaykit
