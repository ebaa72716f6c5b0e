// The base of the analog action inputs: two values, x and y, and a moved
// record per axis, on which the trigger reads as just stopped (JUST_RELEASED),
// stopped (RELEASED), moving (PRESSED) and just started moving (JUST_PRESSED).
#pragma once
#include <memory>

#include "PixActionInput.h"
#include "PixInput.h"

class PixActionInputAnalog : public PixActionInput {
    PIX_CLASS(PixActionInputAnalog)
public:
    // Which axis the trigger is tested on.
    static constexpr int AXIS_X = 0;
    static constexpr int AXIS_Y = 1;
    static constexpr int AXIS_BOTH = 2;
    static constexpr int AXIS_EITHER = 3;
    // The axis selectors of checkAxis.
    static constexpr bool A_X = true;
    static constexpr bool A_Y = false;

    int axis = AXIS_EITHER;
    double x = 0;
    double y = 0;
    // State of x != 0 and y != 0, advanced only by updateValues.
    std::shared_ptr<PixInput> xMoved;
    std::shared_ptr<PixInput> yMoved;

    PixActionInputAnalog(PixInputDevice device, int inputID, PixInputStatus trigger, int axis = AXIS_EITHER,
                         int deviceID = PixInputDeviceID::FIRST_ACTIVE);

    bool check(PixAction& action) override;
    // Advances the moved records by the new values and stores them.
    virtual void updateValues(double X, double Y);
    bool checkAxis(bool isX, PixInputStatus state) const;
};
