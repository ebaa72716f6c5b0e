// Device ids: 0 or more names one device of a kind (a gamepad id, a controller
// handle); these three constants stand for every device, the first device
// with input, and no device.
#pragma once

class PixInputDeviceID {
public:
    PixInputDeviceID() = delete;

    static constexpr int ALL = -1;
    static constexpr int FIRST_ACTIVE = -2;
    static constexpr int NONE = -3;
};
