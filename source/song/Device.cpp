/*
 * Spells a device as text, a gamepad with its id, as in "Gamepad(-1)".
 */
#include "Device.h"

std::string Device::toString() const {
    if (tag_ == Tag::Gamepad) return "Gamepad(" + std::to_string(id_) + ")";
    return "Keys";
}
