// The read-only queries of any digital control, for code that polls a key, a
// button or a touch without caring which it is.
#pragma once

#include "PixReflectable.h"

class IPixInput {
    PIX_INTERFACE(IPixInput)
public:
    virtual ~IPixInput() = default;
    virtual bool get_justReleased() const = 0;
    virtual bool get_released() const = 0;
    virtual bool get_pressed() const = 0;
    virtual bool get_justPressed() const = 0;
};
