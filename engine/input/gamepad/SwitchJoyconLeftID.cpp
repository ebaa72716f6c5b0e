/*
 * Creates the left Joy-Con's stick descriptor in a start-up step and releases it in the matching
 * drop step. SwitchJoyconLeftMapping copies the pointer in initValues, so mappings must be
 * initialised between the two.
 */
#include "SwitchJoyconLeftID.h"

#include "PixClass.h"
#include "PixGamepadAnalogStick.h"
#include "PixMake.h"
#include "PixStartup.h"

std::shared_ptr<PixGamepadAnalogStick> SwitchJoyconLeftID::LEFT_ANALOG_STICK;

// Of the raw ids only the stick descriptors are reached by name.
const PixClass& SwitchJoyconLeftID::staticClass() {
    static const PixClass& cls = PixClass::define<SwitchJoyconLeftID>("pix.input.gamepad.id.SwitchJoyconLeftID")
                                     .staticField("LEFT_ANALOG_STICK", &SwitchJoyconLeftID::LEFT_ANALOG_STICK)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(SwitchJoyconLeftID)

namespace {
// The directions go up, down, left, right. All are plain ints, so a swapped pair would still
// compile.
std::shared_ptr<PixGamepadAnalogStick> stick(int x, int y, int up, int down, int left, int right) {
    return make<PixGamepadAnalogStick>(
        x, y, Dynamic::record({{"up", up}, {"down", down}, {"left", left}, {"right", right}}));
}
// Directions 22 to 25 lie above the button indices, so they cannot be mistaken for a table row in
// getID.
void initSwitchJoyconLeftIDStatics() { SwitchJoyconLeftID::LEFT_ANALOG_STICK = stick(0, 1, 22, 23, 24, 25); }
void dropSwitchJoyconLeftIDStatics() { SwitchJoyconLeftID::LEFT_ANALOG_STICK = nullptr; }
}  // namespace
PIX_STARTUP(PixStartup::INPUT, 17, "SwitchJoyconLeftID", initSwitchJoyconLeftIDStatics,
            dropSwitchJoyconLeftIDStatics)
