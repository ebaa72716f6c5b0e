/*
 * Builds three stick descriptors for the Wii remote, publishes them by name and registers the
 * functions that fill and drop them. The d-pad of the bare remote is modelled as a stick, so a
 * mapping can hand it out in place of a real one.
 */
#include "WiiRemoteID.h"

#include "PixClass.h"
#include "PixGamepadAnalogStick.h"
#include "PixMake.h"
#include "PixStartup.h"

std::shared_ptr<PixGamepadAnalogStick> WiiRemoteID::REMOTE_DPAD;
std::shared_ptr<PixGamepadAnalogStick> WiiRemoteID::LEFT_ANALOG_STICK;
std::shared_ptr<PixGamepadAnalogStick> WiiRemoteID::RIGHT_ANALOG_STICK;

// Of the raw ids only the stick descriptors are reached by name.
const PixClass& WiiRemoteID::staticClass() {
    static const PixClass& cls = PixClass::define<WiiRemoteID>("pix.input.gamepad.id.WiiRemoteID")
                                     .staticField("REMOTE_DPAD", &WiiRemoteID::REMOTE_DPAD)
                                     .staticField("LEFT_ANALOG_STICK", &WiiRemoteID::LEFT_ANALOG_STICK)
                                     .staticField("RIGHT_ANALOG_STICK", &WiiRemoteID::RIGHT_ANALOG_STICK)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(WiiRemoteID)

namespace {
std::shared_ptr<PixGamepadAnalogStick> stick(int x, int y, int up, int down, int left, int right) {
    return make<PixGamepadAnalogStick>(
        x, y, Dynamic::record({{"up", up}, {"down", down}, {"left", left}, {"right", right}}));
}
void initWiiRemoteIDStatics() {
    // Directions 22 to 25 equal the REMOTE_DPAD_UP to REMOTE_DPAD_RIGHT constants and must change
    // together with them.
    WiiRemoteID::REMOTE_DPAD = make<PixGamepadAnalogStick>(
        0, 1,
        Dynamic::record({{"up", 22},
                         {"down", 23},
                         {"left", 24},
                         {"right", 25},
                         {"threshold", 0.5},
                         {"mode", static_cast<int>(PixAnalogToDigitalMode::ONLY_DIGITAL)}}));
    // Shares axes 0 and 1 with REMOTE_DPAD, so a mapping should hold just one of the two as its
    // left stick. Its directions have their own numbers, from 28.
    WiiRemoteID::LEFT_ANALOG_STICK = stick(0, 1, 28, 29, 30, 31);
    WiiRemoteID::RIGHT_ANALOG_STICK = stick(2, 3, 32, 33, 34, 35);
}
// Releases these references only; a mapping that copied a pointer keeps its descriptor alive.
void dropWiiRemoteIDStatics() {
    WiiRemoteID::REMOTE_DPAD = nullptr;
    WiiRemoteID::LEFT_ANALOG_STICK = nullptr;
    WiiRemoteID::RIGHT_ANALOG_STICK = nullptr;
}
}  // namespace
PIX_STARTUP(PixStartup::INPUT, 19, "WiiRemoteID", initWiiRemoteIDStatics, dropWiiRemoteIDStatics)
