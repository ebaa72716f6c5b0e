/*
 * Builds the two stick descriptors of MFiID and registers the class for reflection. The pointers
 * are null before the start-up function runs and after the drop function, so mappings have to copy
 * them in between.
 */
#include "MFiID.h"

#include "PixClass.h"
#include "PixGamepadAnalogStick.h"
#include "PixMake.h"
#include "PixStartup.h"

std::shared_ptr<PixGamepadAnalogStick> MFiID::LEFT_ANALOG_STICK;
std::shared_ptr<PixGamepadAnalogStick> MFiID::RIGHT_ANALOG_STICK;

// Of the raw ids only the stick descriptors are reached by name.
const PixClass& MFiID::staticClass() {
    static const PixClass& cls = PixClass::define<MFiID>("pix.input.gamepad.id.MFiID")
                                     .staticField("LEFT_ANALOG_STICK", &MFiID::LEFT_ANALOG_STICK)
                                     .staticField("RIGHT_ANALOG_STICK", &MFiID::RIGHT_ANALOG_STICK)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(MFiID)

namespace {
std::shared_ptr<PixGamepadAnalogStick> stick(int x, int y, int up, int down, int left, int right) {
    return make<PixGamepadAnalogStick>(
        x, y, Dynamic::record({{"up", up}, {"down", down}, {"left", left}, {"right", right}}));
}
void initMFiIDStatics() {
    // Axes 0 and 1, with directions up 21, down 22, left 23, right 24. These start right after
    // DPAD_RIGHT (20), and the right stick takes 25 to 28.
    MFiID::LEFT_ANALOG_STICK = stick(0, 1, 21, 22, 23, 24);
    MFiID::RIGHT_ANALOG_STICK = stick(2, 3, 25, 26, 27, 28);
}
void dropMFiIDStatics() {
    MFiID::LEFT_ANALOG_STICK = nullptr;
    MFiID::RIGHT_ANALOG_STICK = nullptr;
}
}  // namespace
PIX_STARTUP(PixStartup::INPUT, 15, "MFiID", initMFiIDStatics, dropMFiIDStatics)
