/*
 * Builds the three stick descriptors of MayflashWiiRemoteID and registers the class for
 * reflection. They exist only between the start-up and drop functions. Which of them a mapping
 * uses depends on what is plugged into the remote.
 */
#include "MayflashWiiRemoteID.h"

#include "PixClass.h"
#include "PixGamepadAnalogStick.h"
#include "PixMake.h"
#include "PixStartup.h"

std::shared_ptr<PixGamepadAnalogStick> MayflashWiiRemoteID::REMOTE_DPAD;
std::shared_ptr<PixGamepadAnalogStick> MayflashWiiRemoteID::LEFT_ANALOG_STICK;
std::shared_ptr<PixGamepadAnalogStick> MayflashWiiRemoteID::RIGHT_ANALOG_STICK;

// Of the raw ids only the stick descriptors are reached by name.
const PixClass& MayflashWiiRemoteID::staticClass() {
    static const PixClass& cls = PixClass::define<MayflashWiiRemoteID>("pix.input.gamepad.id.MayflashWiiRemoteID")
                                     .staticField("REMOTE_DPAD", &MayflashWiiRemoteID::REMOTE_DPAD)
                                     .staticField("LEFT_ANALOG_STICK", &MayflashWiiRemoteID::LEFT_ANALOG_STICK)
                                     .staticField("RIGHT_ANALOG_STICK", &MayflashWiiRemoteID::RIGHT_ANALOG_STICK)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(MayflashWiiRemoteID)

namespace {
std::shared_ptr<PixGamepadAnalogStick> stick(int x, int y, int up, int down, int left, int right) {
    return make<PixGamepadAnalogStick>(
        x, y, Dynamic::record({{"up", up}, {"down", down}, {"left", left}, {"right", right}}));
}
void initMayflashWiiRemoteIDStatics() {
    // The remote's d-pad is described as a stick on axes 0 and 1. ONLY_DIGITAL and the threshold
    // of 0.5 set it apart from the real sticks below, which pass neither. Its directions 22 to 25
    // equal REMOTE_DPAD_UP to REMOTE_DPAD_RIGHT and must stay in step with them.
    MayflashWiiRemoteID::REMOTE_DPAD = make<PixGamepadAnalogStick>(
        0, 1,
        Dynamic::record({{"up", 22},
                         {"down", 23},
                         {"left", 24},
                         {"right", 25},
                         {"threshold", 0.5},
                         {"mode", static_cast<int>(PixAnalogToDigitalMode::ONLY_DIGITAL)}}));
    // Uses the same axes as REMOTE_DPAD but its own direction numbers, 26 to 29, so the two stay
    // distinguishable.
    MayflashWiiRemoteID::LEFT_ANALOG_STICK = stick(0, 1, 26, 27, 28, 29);
    MayflashWiiRemoteID::RIGHT_ANALOG_STICK = stick(2, 3, 30, 31, 32, 33);
}
void dropMayflashWiiRemoteIDStatics() {
    // Gives up only this reference: a mapping that still holds a descriptor keeps it alive.
    MayflashWiiRemoteID::REMOTE_DPAD = nullptr;
    MayflashWiiRemoteID::LEFT_ANALOG_STICK = nullptr;
    MayflashWiiRemoteID::RIGHT_ANALOG_STICK = nullptr;
}
}  // namespace
PIX_STARTUP(PixStartup::INPUT, 20, "MayflashWiiRemoteID", initMayflashWiiRemoteIDStatics,
            dropMayflashWiiRemoteIDStatics)
