// Clickable widgets whose button handling can be suspended, for example
// while a drop-down list holds the focus.
#pragma once
#include "PixReflectable.h"

class IPixUIClickable {
    PIX_INTERFACE(IPixUIClickable)
public:
    virtual ~IPixUIClickable() = default;
    // While true, the widget's button skips its own per-frame pointer handling.
    bool skipButtonUpdate = false;
    virtual bool set_skipButtonUpdate(bool value) {
        skipButtonUpdate = value;
        return skipButtonUpdate;
    }
};
