/*
 * Creates the two stick descriptors in one start-up hook and releases them in its counterpart, so
 * both pointers are null until the first has run. Whoever copies a pointer shares the one
 * descriptor, and a change to it reaches every holder.
 */
#include "PSVitaID.h"

#include "PixClass.h"
#include "PixGamepadAnalogStick.h"
#include "PixMake.h"
#include "PixStartup.h"

std::shared_ptr<PixGamepadAnalogStick> PSVitaID::LEFT_ANALOG_STICK;
std::shared_ptr<PixGamepadAnalogStick> PSVitaID::RIGHT_ANALOG_STICK;

// Of the raw ids only the stick descriptors are reached by name.
const PixClass& PSVitaID::staticClass() {
    static const PixClass& cls = PixClass::define<PSVitaID>("pix.input.gamepad.id.PSVitaID")
                                     .staticField("LEFT_ANALOG_STICK", &PSVitaID::LEFT_ANALOG_STICK)
                                     .staticField("RIGHT_ANALOG_STICK", &PSVitaID::RIGHT_ANALOG_STICK)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PSVitaID)

namespace {
std::shared_ptr<PixGamepadAnalogStick> stick(int x, int y, int up, int down, int left, int right) {
    return make<PixGamepadAnalogStick>(
        x, y, Dynamic::record({{"up", up}, {"down", down}, {"left", left}, {"right", right}}));
}
void initPSVitaIDStatics() {
    // The direction ids 21 to 24 follow on from DPAD_RIGHT (20), and the right stick's from there,
    // so no direction shares a raw id with a button.
    PSVitaID::LEFT_ANALOG_STICK = stick(0, 1, 21, 22, 23, 24);
    PSVitaID::RIGHT_ANALOG_STICK = stick(2, 3, 25, 26, 27, 28);
}
void dropPSVitaIDStatics() {
    PSVitaID::LEFT_ANALOG_STICK = nullptr;
    PSVitaID::RIGHT_ANALOG_STICK = nullptr;
}
}  // namespace
PIX_STARTUP(PixStartup::INPUT, 12, "PSVitaID", initPSVitaIDStatics, dropPSVitaIDStatics)
