// A read-only view of one gamepad's buttons for one input state: whether a
// logical or raw button, any button, all or none of them are in that state.
#pragma once
#include <memory>

#include "PixInputStatus.h"
#include "PixReflectable.h"

class PixGamepad;

class PixBaseGamepadList : public PixReflectable {
    PIX_CLASS(PixBaseGamepadList)
public:
    PixInputStatus status = PixInputStatus::RELEASED;
    // The gamepad read (which owns this list).
    std::weak_ptr<PixGamepad> gamepad;

    PixBaseGamepadList() = default;
    PixBaseGamepadList(PixInputStatus status, std::weak_ptr<PixGamepad> gamepad)
        : status(status), gamepad(std::move(gamepad)) {}

    bool check(int id) const;
    bool checkRaw(int rawID) const;
    bool get_ANY() const;
    bool get_ALL() const;
    bool get_NONE() const;
};
