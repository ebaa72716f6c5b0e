// A gamepad's analog views: its values, and its sticks just moved out of and
// just released back into the dead zone.
#pragma once
#include <memory>

#include "PixReflectable.h"

class PixGamepad;
class PixGamepadAnalogStateList;
class PixGamepadAnalogValueList;

class PixGamepadAnalogList : public PixReflectable {
    PIX_CLASS(PixGamepadAnalogList)
public:
    std::shared_ptr<PixGamepadAnalogValueList> value;
    std::shared_ptr<PixGamepadAnalogStateList> justMoved;
    std::shared_ptr<PixGamepadAnalogStateList> justReleased;

    PixGamepadAnalogList() = default;
    void init(std::weak_ptr<PixGamepad> gamepad);
};
