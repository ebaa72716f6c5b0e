/*
 * Creates the right Joy-Con's stick descriptor in a start-up step and releases it in the matching
 * drop step. Until the first has run the pointer is null, and SwitchJoyconRightMapping would copy
 * that null.
 */
#include "SwitchJoyconRightID.h"

#include "PixClass.h"
#include "PixGamepadAnalogStick.h"
#include "PixMake.h"
#include "PixStartup.h"

std::shared_ptr<PixGamepadAnalogStick> SwitchJoyconRightID::LEFT_ANALOG_STICK;

// Of the raw ids only the stick descriptors are reached by name.
const PixClass& SwitchJoyconRightID::staticClass() {
    static const PixClass& cls = PixClass::define<SwitchJoyconRightID>("pix.input.gamepad.id.SwitchJoyconRightID")
                                     .staticField("LEFT_ANALOG_STICK", &SwitchJoyconRightID::LEFT_ANALOG_STICK)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(SwitchJoyconRightID)

namespace {
// Callers give the directions as up, down, left, right; the record then carries them by name.
std::shared_ptr<PixGamepadAnalogStick> stick(int x, int y, int up, int down, int left, int right) {
    return make<PixGamepadAnalogStick>(
        x, y, Dynamic::record({{"up", up}, {"down", down}, {"left", left}, {"right", right}}));
}
void initSwitchJoyconRightIDStatics() {
    SwitchJoyconRightID::LEFT_ANALOG_STICK = stick(0, 1, 22, 23, 24, 25);
}
// Gives up only this reference; a mapping that copied the pointer keeps the descriptor alive.
void dropSwitchJoyconRightIDStatics() { SwitchJoyconRightID::LEFT_ANALOG_STICK = nullptr; }
}  // namespace
PIX_STARTUP(PixStartup::INPUT, 18, "SwitchJoyconRightID", initSwitchJoyconRightIDStatics,
            dropSwitchJoyconRightIDStatics)
