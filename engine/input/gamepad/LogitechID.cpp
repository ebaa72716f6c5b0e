/*
 * Builds the two stick descriptors behind LogitechID and registers the class for reflection. Both
 * pointers are null until PIX_STARTUP's init function fills them, and the drop function clears
 * them again, so code that copies them must run between the two.
 */
#include "LogitechID.h"

#include "PixClass.h"
#include "PixGamepadAnalogStick.h"
#include "PixMake.h"
#include "PixStartup.h"

std::shared_ptr<PixGamepadAnalogStick> LogitechID::LEFT_ANALOG_STICK;
std::shared_ptr<PixGamepadAnalogStick> LogitechID::RIGHT_ANALOG_STICK;

// Of the raw ids only the stick descriptors are reached by name.
const PixClass& LogitechID::staticClass() {
    static const PixClass& cls = PixClass::define<LogitechID>("pix.input.gamepad.id.LogitechID")
                                     .staticField("LEFT_ANALOG_STICK", &LogitechID::LEFT_ANALOG_STICK)
                                     .staticField("RIGHT_ANALOG_STICK", &LogitechID::RIGHT_ANALOG_STICK)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(LogitechID)

namespace {
std::shared_ptr<PixGamepadAnalogStick> stick(int x, int y, int up, int down, int left, int right) {
    return make<PixGamepadAnalogStick>(
        x, y, Dynamic::record({{"up", up}, {"down", down}, {"left", left}, {"right", right}}));
}
void initLogitechIDStatics() {
    // Axes 0 and 1, then one raw number per direction: up 24, down 25, left 26, right 27. The
    // right stick continues at 28, so no direction collides with a button index.
    LogitechID::LEFT_ANALOG_STICK = stick(0, 1, 24, 25, 26, 27);
    LogitechID::RIGHT_ANALOG_STICK = stick(2, 3, 28, 29, 30, 31);
}
void dropLogitechIDStatics() {
    LogitechID::LEFT_ANALOG_STICK = nullptr;
    LogitechID::RIGHT_ANALOG_STICK = nullptr;
}
}  // namespace
PIX_STARTUP(PixStartup::INPUT, 13, "LogitechID", initLogitechIDStatics, dropLogitechIDStatics)
