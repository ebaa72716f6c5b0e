/*
 * Answers whether a stick, or one of its axes, is in the list's status, by treating each axis as a
 * button. A logical stick id goes through the gamepad's mapping to a stick, whose x and y then
 * serve as raw button ids for checkRaw. An expired gamepad or a missing mapping, stick or button
 * answers false.
 */
#include "PixGamepadAnalogStateList.h"

#include "PixClass.h"
#include "PixGamepad.h"
#include "PixGamepadAnalogStick.h"
#include "PixGamepadButton.h"
#include "PixGamepadMapping.h"

const PixClass& PixGamepadAnalogStateList::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixGamepadAnalogStateList>("pix.input.gamepad.lists.PixGamepadAnalogStateList")
            .field("status", &PixGamepadAnalogStateList::status)
            .property("LEFT_STICK", &PixGamepadAnalogStateList::get_LEFT_STICK)
            .property("LEFT_STICK_X", &PixGamepadAnalogStateList::get_LEFT_STICK_X)
            .property("LEFT_STICK_Y", &PixGamepadAnalogStateList::get_LEFT_STICK_Y)
            .property("RIGHT_STICK", &PixGamepadAnalogStateList::get_RIGHT_STICK)
            .property("RIGHT_STICK_X", &PixGamepadAnalogStateList::get_RIGHT_STICK_X)
            .property("RIGHT_STICK_Y", &PixGamepadAnalogStateList::get_RIGHT_STICK_Y)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixGamepadAnalogStateList)

namespace {
std::shared_ptr<PixGamepadAnalogStick> stickOf(const std::shared_ptr<PixGamepad>& g, int id) {
    return g && g->mapping ? g->mapping->getAnalogStick(id) : nullptr;
}
}  // namespace

// Takes its own Status instead of using the member, because checkXY must also ask whether the
// other axis is RELEASED.
bool PixGamepadAnalogStateList::checkRaw(int rawID, PixInputStatus Status) const {
    auto g = gamepad.lock();
    const PixGamepadButton* b = g ? g->buttonAt(rawID) : nullptr;
    return b && b->hasState(Status);
}

bool PixGamepadAnalogStateList::checkX(int id) const {
    auto stick = stickOf(gamepad.lock(), id);
    return stick && checkRaw(stick->x, status);
}

bool PixGamepadAnalogStateList::checkY(int id) const {
    auto stick = stickOf(gamepad.lock(), id);
    return stick && checkRaw(stick->y, status);
}

// For JUST_PRESSED, x just pressed with y released gives true, but y just pressed while x is
// already held gives false: the stick had left rest earlier. For JUST_RELEASED, the answer turns
// true only when the last held axis comes back.
bool PixGamepadAnalogStateList::checkXY(int id) const {
    auto stick = stickOf(gamepad.lock(), id);
    if (!stick) return false;
    bool xPass = checkRaw(stick->x, status);
    bool yPass = checkRaw(stick->y, status);
    if (xPass && yPass) return true;
    // RELEASED matches released and just released.
    if (xPass && checkRaw(stick->y, PixInputStatus::RELEASED)) return true;
    if (yPass && checkRaw(stick->x, PixInputStatus::RELEASED)) return true;
    return false;
}
