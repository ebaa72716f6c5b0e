/*
 * Turns a pair of numbers into one press/release record per axis and tests the trigger on those
 * records. A poll feeds updateValues, which advances the records and stores the numbers; check
 * then combines the records as axis demands and, on success, hands x and y to the action.
 * updateValues must come before check, and once per poll, since each call advances the records
 * again.
 */
#include "PixActionInputAnalog.h"

#include "PixAction.h"
#include "PixClass.h"

const PixClass& PixActionInputAnalog::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixActionInputAnalog>("pix.input.actions.PixActionInputAnalog")
            .extends<PixActionInput>()
            .field("axis", &PixActionInputAnalog::axis)
            .field("x", &PixActionInputAnalog::x)
            .field("y", &PixActionInputAnalog::y)
            .field("xMoved", &PixActionInputAnalog::xMoved)
            .field("yMoved", &PixActionInputAnalog::yMoved)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixActionInputAnalog)

namespace {
using S = PixInputStatus;
bool moving(S s) { return s == S::PRESSED || s == S::JUST_PRESSED; }
bool stopped(S s) { return s == S::RELEASED || s == S::JUST_RELEASED; }
}  // namespace

PixActionInputAnalog::PixActionInputAnalog(PixInputDevice Device, int InputID, PixInputStatus Trigger,
                                           int Axis, int DeviceID)
    : PixActionInput(PixInputType::ANALOG, Device, InputID, Trigger, DeviceID),
      axis(Axis),
      xMoved(make<PixInput>(0)),
      yMoved(make<PixInput>(1)) {}

// The comparison with 0 is exact, so a tiny drift counts as movement; a caller that wants a dead
// zone must zero small values first.
void PixActionInputAnalog::updateValues(double X, double Y) {
    // A NaN is not equal to 0, so it counts as moving.
    if (X != 0)
        xMoved->press();
    else
        xMoved->release();
    if (Y != 0)
        yMoved->press();
    else
        yMoved->release();
    y = Y;
    x = X;
}

bool PixActionInputAnalog::checkAxis(bool isX, PixInputStatus state) const {
    return compareState(state, isX ? xMoved->current : yMoved->current);
}

bool PixActionInputAnalog::check(PixAction& action) {
    S X = xMoved->current;
    S Y = yMoved->current;
    bool result = false;
    switch (axis) {
        case AXIS_X:
            result = compareState(trigger, X);
            break;
        case AXIS_Y:
            result = compareState(trigger, Y);
            break;
        case AXIS_BOTH:
            // Both axes must match in the same poll: for JUST_PRESSED, x starting one poll before
            // y gives false.
            result = compareState(trigger, X) && compareState(trigger, Y);
            break;
        case AXIS_EITHER:
            switch (trigger) {
                case S::PRESSED:
                    result = moving(X) || moving(Y);
                    break;
                case S::RELEASED:
                    // One resting axis is enough: with x 0.5 and y 0, both the PRESSED and the
                    // RELEASED trigger hold.
                    result = stopped(X) || stopped(Y);
                    break;
                case S::JUST_PRESSED:
                    // A start counts only from rest: if y is already PRESSED when x becomes
                    // JUST_PRESSED, the result is false.
                    result = (X == S::JUST_PRESSED && Y == S::JUST_PRESSED) ||
                             (X == S::JUST_PRESSED && stopped(Y)) || (Y == S::JUST_PRESSED && stopped(X));
                    break;
                case S::JUST_RELEASED:
                    // Holds when the last moving axis stops. With x JUST_RELEASED and y still
                    // PRESSED it is false; with both JUST_RELEASED it is true, as stopped accepts
                    // that state.
                    result = (X == S::JUST_RELEASED && stopped(Y)) || (Y == S::JUST_RELEASED && stopped(X));
                    break;
            }
            break;
        default:
            break;
    }
    if (result) {
        // Only unset values are filled, so the first input to pass in a round wins; a stored 0
        // counts as set.
        if (!action._x) action._x = x;
        if (!action._y) action._y = y;
    }
    return result;
}
