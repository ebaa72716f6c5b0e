/*
 * Builds the two stick descriptors for XInput pads, publishes them by name and registers the
 * functions that fill and drop them at start-up and after. Anything that copies the pointers must
 * do so once they are filled.
 */
#include "XInputID.h"

#include "PixClass.h"
#include "PixGamepadAnalogStick.h"
#include "PixMake.h"
#include "PixStartup.h"

std::shared_ptr<PixGamepadAnalogStick> XInputID::LEFT_ANALOG_STICK;
std::shared_ptr<PixGamepadAnalogStick> XInputID::RIGHT_ANALOG_STICK;

// Of the raw ids only the stick descriptors are reached by name.
const PixClass& XInputID::staticClass() {
    static const PixClass& cls = PixClass::define<XInputID>("pix.input.gamepad.id.XInputID")
                                     .staticField("LEFT_ANALOG_STICK", &XInputID::LEFT_ANALOG_STICK)
                                     .staticField("RIGHT_ANALOG_STICK", &XInputID::RIGHT_ANALOG_STICK)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(XInputID)

namespace {
std::shared_ptr<PixGamepadAnalogStick> stick(int x, int y, int up, int down, int left, int right) {
    return make<PixGamepadAnalogStick>(
        x, y, Dynamic::record({{"up", up}, {"down", down}, {"left", left}, {"right", right}}));
}
void initXInputIDStatics() {
    // Axes 0 and 1 make the left stick and 2 and 3 the right. Each stick's directions follow in
    // the order up, down, left, right, so the left stick's right is 24 and the right stick's up is
    // 25.
    XInputID::LEFT_ANALOG_STICK = stick(0, 1, 21, 22, 23, 24);
    XInputID::RIGHT_ANALOG_STICK = stick(2, 3, 25, 26, 27, 28);
}
// Mappings that copied a pointer still own their share of the descriptor.
void dropXInputIDStatics() {
    XInputID::LEFT_ANALOG_STICK = nullptr;
    XInputID::RIGHT_ANALOG_STICK = nullptr;
}
}  // namespace
PIX_STARTUP(PixStartup::INPUT, 10, "XInputID", initXInputIDStatics, dropXInputIDStatics)
