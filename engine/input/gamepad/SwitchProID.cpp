/*
 * Builds the two stick descriptors of the pad, publishes them by name through the class
 * reflection, and gives the start-up macro one function to fill them and one to drop them. Both
 * pointers are null until the fill function runs, so code that copies them earlier gets no stick.
 */
#include "SwitchProID.h"

#include "PixClass.h"
#include "PixGamepadAnalogStick.h"
#include "PixMake.h"
#include "PixStartup.h"

std::shared_ptr<PixGamepadAnalogStick> SwitchProID::LEFT_ANALOG_STICK;
std::shared_ptr<PixGamepadAnalogStick> SwitchProID::RIGHT_ANALOG_STICK;

// Of the raw ids only the stick descriptors are reached by name.
const PixClass& SwitchProID::staticClass() {
    static const PixClass& cls = PixClass::define<SwitchProID>("pix.input.gamepad.id.SwitchProID")
                                     .staticField("LEFT_ANALOG_STICK", &SwitchProID::LEFT_ANALOG_STICK)
                                     .staticField("RIGHT_ANALOG_STICK", &SwitchProID::RIGHT_ANALOG_STICK)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(SwitchProID)

namespace {
// The last four numbers are the raw ids of the stick's directions. The fill function uses 22 to
// 29, straight after the highest button id, CAPTURE at 21, so no direction shares a number with a
// button.
std::shared_ptr<PixGamepadAnalogStick> stick(int x, int y, int up, int down, int left, int right) {
    return make<PixGamepadAnalogStick>(
        x, y, Dynamic::record({{"up", up}, {"down", down}, {"left", left}, {"right", right}}));
}
void initSwitchProIDStatics() {
    SwitchProID::LEFT_ANALOG_STICK = stick(0, 1, 22, 23, 24, 25);
    SwitchProID::RIGHT_ANALOG_STICK = stick(2, 3, 26, 27, 28, 29);
}
void dropSwitchProIDStatics() {
    SwitchProID::LEFT_ANALOG_STICK = nullptr;
    SwitchProID::RIGHT_ANALOG_STICK = nullptr;
}
}  // namespace
PIX_STARTUP(PixStartup::INPUT, 16, "SwitchProID", initSwitchProIDStatics, dropSwitchProIDStatics)
