/*
 * Fills a stick's description from two raw axis ids and an optional settings record, exposes the
 * fields for reflection and prints them for debugging.
 */
#include "PixGamepadAnalogStick.h"

#include "LabelValuePair.h"
#include "PixClass.h"
#include "PixStringUtil.h"

const PixClass& PixGamepadAnalogStick::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixGamepadAnalogStick>("pix.input.gamepad.PixGamepadAnalogStick")
            .field("x", &PixGamepadAnalogStick::x)
            .field("y", &PixGamepadAnalogStick::y)
            .field("rawUp", &PixGamepadAnalogStick::rawUp)
            .field("rawDown", &PixGamepadAnalogStick::rawDown)
            .field("rawLeft", &PixGamepadAnalogStick::rawLeft)
            .field("rawRight", &PixGamepadAnalogStick::rawRight)
            .field("digitalThreshold", &PixGamepadAnalogStick::digitalThreshold)
            .field("mode", &PixGamepadAnalogStick::mode)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixGamepadAnalogStick)

PixGamepadAnalogStick::PixGamepadAnalogStick(int X, int Y, const Dynamic& settings) : x(X), y(Y) {
    // Anything but a record leaves the member defaults: no direction buttons, threshold 0.5 and
    // mode BOTH.
    if (!settings.isRecord()) return;
    // Only an absent or null member is skipped; a 0 is applied. A record with just up = 0 and
    // threshold = 0.3 gives rawUp 0 and digitalThreshold 0.3, and leaves the other three
    // directions at -1.
    auto read = [&](const char* key, auto apply) {
        if (const Dynamic* v = settings.find(key); v && !v->isNull()) apply(*v);
    };
    read("up", [&](const Dynamic& v) { rawUp = v.asInt(); });
    read("down", [&](const Dynamic& v) { rawDown = v.asInt(); });
    read("left", [&](const Dynamic& v) { rawLeft = v.asInt(); });
    read("right", [&](const Dynamic& v) { rawRight = v.asInt(); });
    read("threshold", [&](const Dynamic& v) { digitalThreshold = v.asFloat(); });
    // The mode arrives as an integer and must be the value of a PixAnalogToDigitalMode enumerator.
    read("mode", [&](const Dynamic& v) { mode = static_cast<PixAnalogToDigitalMode>(v.asInt()); });
}

// The mode is printed by its name, the other members by their numbers.
std::string PixGamepadAnalogStick::toString() const {
    return PixStringUtil::getDebugString({
        LabelValuePair::weak("x", x),
        LabelValuePair::weak("y", y),
        LabelValuePair::weak("rawUp", rawUp),
        LabelValuePair::weak("rawDown", rawDown),
        LabelValuePair::weak("rawLeft", rawLeft),
        LabelValuePair::weak("rawRight", rawRight),
        LabelValuePair::weak("digitalThreshold", digitalThreshold),
        LabelValuePair::weak("mode", pixEnumName(mode)),
    });
}
