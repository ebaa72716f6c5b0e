// One binding of an input action: a control of one kind of device, and the
// state of it (the trigger) that makes the action fire. The owning action
// polls it at most once per display frame: update, then check.
#pragma once
#include "IPixDestroyable.h"
#include "PixInputDevice.h"
#include "PixInputDeviceID.h"
#include "PixInputStatus.h"
#include "PixInputType.h"
#include "PixReflectable.h"

class PixAction;

class PixActionInput : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixActionInput)
public:
    PixInputType type = PixInputType::DIGITAL;
    PixInputDevice device = PixInputDevice::UNKNOWN;
    // Which device of the kind: an index or a PixInputDeviceID constant.
    int deviceID = PixInputDeviceID::FIRST_ACTIVE;
    // Set by destroy; the owning action then drops the input unpolled.
    bool destroyed = false;
    // Which control of the device (key code, button id, action handle, ...).
    int inputID = 0;
    PixInputStatus trigger = PixInputStatus::RELEASED;

    PixActionInput(PixInputType type, PixInputDevice device, int inputID, PixInputStatus trigger,
                   int deviceID = PixInputDeviceID::FIRST_ACTIVE);
    ~PixActionInput() override = default;

    // Reads the device (nothing in the base).
    virtual void update();
    void destroy() override;
    // Whether the trigger holds now (false in the base).
    virtual bool check(PixAction& action);

    // Whether the actual state satisfies the wanted one (RELEASED accepts
    // JUST_RELEASED, PRESSED accepts JUST_PRESSED; other wanted values fail).
    static bool compareState(PixInputStatus wanted, PixInputStatus actual);
};
