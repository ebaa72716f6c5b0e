// One digital reading of the controller platform: whether the action is
// available (bActive) and whether it is held (bState).
#pragma once

struct DigitalActionData {
    bool bActive = false;
    bool bState = false;

    DigitalActionData() = default;
    DigitalActionData(bool bActive, bool bState) : bActive(bActive), bState(bState) {}
};
