// The logical gamepad input ids: the fixed vocabulary that everything above a
// gamepad speaks, translated to each model's raw control indices by its
// mapping. Any integer may be passed where an id is expected; mappings answer
// -1 for ids they do not know.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "PixKey.h"
#include "PixReflectable.h"

class PixGamepadInputID {
    PIX_STATICS(PixGamepadInputID)
public:
    PixGamepadInputID() = delete;

    // Name -> id for every named id except NONE: ANY, then A to DPAD, then
    // TILT_PITCH to RIGHT_STICK_DIGITAL_LEFT, in value order.
    static const PixKeyNameMap& fromStringMap();
    // Id -> name for the same entries.
    static const std::unordered_map<int, std::string>& toStringMap();
    // The id of a name, case-insensitive; NONE for a name not in the table.
    static int fromString(const std::string& name);
    // The name of an id, or none (NONE and 22 to 25 have no name).
    static std::optional<std::string> toString(int id);

    // Query values: any button, no button.
    static constexpr int ANY = -2;
    static constexpr int NONE = -1;

    static constexpr int A = 0;
    static constexpr int B = 1;
    static constexpr int X = 2;
    static constexpr int Y = 3;
    static constexpr int LEFT_SHOULDER = 4;
    static constexpr int RIGHT_SHOULDER = 5;
    static constexpr int BACK = 6;
    static constexpr int START = 7;
    static constexpr int LEFT_STICK_CLICK = 8;
    static constexpr int RIGHT_STICK_CLICK = 9;
    static constexpr int GUIDE = 10;
    static constexpr int DPAD_UP = 11;
    static constexpr int DPAD_DOWN = 12;
    static constexpr int DPAD_LEFT = 13;
    static constexpr int DPAD_RIGHT = 14;
    static constexpr int LEFT_TRIGGER_BUTTON = 15;
    static constexpr int RIGHT_TRIGGER_BUTTON = 16;
    static constexpr int LEFT_TRIGGER = 17;
    static constexpr int RIGHT_TRIGGER = 18;
    static constexpr int LEFT_ANALOG_STICK = 19;
    static constexpr int RIGHT_ANALOG_STICK = 20;
    static constexpr int DPAD = 21;
    // 22 to 25 are not used.
    static constexpr int TILT_PITCH = 26;
    static constexpr int TILT_ROLL = 27;
    static constexpr int POINTER_X = 28;
    static constexpr int POINTER_Y = 29;
    static constexpr int EXTRA_0 = 30;
    static constexpr int EXTRA_1 = 31;
    static constexpr int EXTRA_2 = 32;
    static constexpr int EXTRA_3 = 33;
    static constexpr int LEFT_STICK_DIGITAL_UP = 34;
    static constexpr int LEFT_STICK_DIGITAL_RIGHT = 35;
    static constexpr int LEFT_STICK_DIGITAL_DOWN = 36;
    static constexpr int LEFT_STICK_DIGITAL_LEFT = 37;
    static constexpr int RIGHT_STICK_DIGITAL_UP = 38;
    static constexpr int RIGHT_STICK_DIGITAL_RIGHT = 39;
    static constexpr int RIGHT_STICK_DIGITAL_DOWN = 40;
    static constexpr int RIGHT_STICK_DIGITAL_LEFT = 41;
};
