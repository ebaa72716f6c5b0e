// A cursor binding on one direction of one analog stick of one gamepad: the
// stick's axis outside the dead zone on the chosen side.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "PixInputStatus.h"
#include "PixMultiGamepad.h"
#include "XY.h"

class PixGamepadAnalogStick;

// One direction of a stick: the logical stick id (19 left, 20 right), the
// axis and the side (true: right or down).
struct StickInput {
    int id = 0;
    XY axis = XY::X;
    bool positive = false;
};

class PixMultiGamepadAnalogStick : public PixMultiGamepad {
    PIX_CLASS(PixMultiGamepadAnalogStick)
public:
    std::optional<StickInput> sInput;

    void init(std::shared_ptr<PixGamepad> Gamepad, std::optional<StickInput> SInput,
              Controls Combos = std::nullopt, Controls Forbiddens = std::nullopt);

    void destroy() override;
    bool checkJustPressed() override;
    // The direction alone: the axis control itself is not consulted.
    bool checkPressed() override;
    // The axis back in its dead zone, from either side.
    bool checkJustReleased() override;

    // The direction of a name such as "left_analog_stick_x_plus"; none for others.
    static std::optional<StickInput> getStickInput(const std::optional<std::string>& name);

private:
    // The raw index of the bound axis, or -1.
    int axisIndex(std::shared_ptr<PixGamepadAnalogStick>& stick) const;
    bool axisHas(PixInputStatus status);
    bool directionPasses();
};
