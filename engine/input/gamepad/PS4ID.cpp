/*
 * Builds the two stick descriptors of PS4ID and registers the class for reflection. The pointers
 * are valid only after the start-up function and until the drop function, which is when mappings
 * may copy them.
 */
#include "PS4ID.h"

#include "PixClass.h"
#include "PixGamepadAnalogStick.h"
#include "PixMake.h"
#include "PixStartup.h"

std::shared_ptr<PixGamepadAnalogStick> PS4ID::LEFT_ANALOG_STICK;
std::shared_ptr<PixGamepadAnalogStick> PS4ID::RIGHT_ANALOG_STICK;

// Of the raw ids only the stick descriptors are reached by name.
const PixClass& PS4ID::staticClass() {
    static const PixClass& cls = PixClass::define<PS4ID>("pix.input.gamepad.id.PS4ID")
                                     .staticField("LEFT_ANALOG_STICK", &PS4ID::LEFT_ANALOG_STICK)
                                     .staticField("RIGHT_ANALOG_STICK", &PS4ID::RIGHT_ANALOG_STICK)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PS4ID)

namespace {
std::shared_ptr<PixGamepadAnalogStick> stick(int x, int y, int up, int down, int left, int right) {
    return make<PixGamepadAnalogStick>(
        x, y, Dynamic::record({{"up", up}, {"down", down}, {"left", left}, {"right", right}}));
}
void initPS4IDStatics() {
    // Axes 0 and 1, with directions up 22, down 23, left 24, right 25. The right stick takes 26 to
    // 29, just below TOUCHPAD_CLICK at 30, so there is no room to extend the range.
    PS4ID::LEFT_ANALOG_STICK = stick(0, 1, 22, 23, 24, 25);
    PS4ID::RIGHT_ANALOG_STICK = stick(2, 3, 26, 27, 28, 29);
}
void dropPS4IDStatics() {
    PS4ID::LEFT_ANALOG_STICK = nullptr;
    PS4ID::RIGHT_ANALOG_STICK = nullptr;
}
}  // namespace
PIX_STARTUP(PixStartup::INPUT, 11, "PS4ID", initPS4IDStatics, dropPS4IDStatics)
