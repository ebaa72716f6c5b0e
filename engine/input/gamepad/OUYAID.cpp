/*
 * Builds the two stick descriptors of OUYAID and registers the class for reflection. Both are null
 * before the start-up function and after the drop function, so a mapping must copy them between
 * the two.
 */
#include "OUYAID.h"

#include "PixClass.h"
#include "PixGamepadAnalogStick.h"
#include "PixMake.h"
#include "PixStartup.h"

std::shared_ptr<PixGamepadAnalogStick> OUYAID::LEFT_ANALOG_STICK;
std::shared_ptr<PixGamepadAnalogStick> OUYAID::RIGHT_ANALOG_STICK;

// Of the raw ids only the stick descriptors are reached by name.
const PixClass& OUYAID::staticClass() {
    static const PixClass& cls = PixClass::define<OUYAID>("pix.input.gamepad.id.OUYAID")
                                     .staticField("LEFT_ANALOG_STICK", &OUYAID::LEFT_ANALOG_STICK)
                                     .staticField("RIGHT_ANALOG_STICK", &OUYAID::RIGHT_ANALOG_STICK)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(OUYAID)

namespace {
std::shared_ptr<PixGamepadAnalogStick> stick(int x, int y, int up, int down, int left, int right) {
    return make<PixGamepadAnalogStick>(
        x, y, Dynamic::record({{"up", up}, {"down", down}, {"left", left}, {"right", right}}));
}
void initOUYAIDStatics() {
    // Axes 0 and 1, with directions up 23, down 24, left 25, right 26. The right stick goes on
    // with 27 to 30, which keeps clear of the d-pad (17 to 20) and of HOME.
    OUYAID::LEFT_ANALOG_STICK = stick(0, 1, 23, 24, 25, 26);
    OUYAID::RIGHT_ANALOG_STICK = stick(2, 3, 27, 28, 29, 30);
}
void dropOUYAIDStatics() {
    OUYAID::LEFT_ANALOG_STICK = nullptr;
    OUYAID::RIGHT_ANALOG_STICK = nullptr;
}
}  // namespace
PIX_STARTUP(PixStartup::INPUT, 14, "OUYAID", initOUYAIDStatics, dropOUYAIDStatics)
