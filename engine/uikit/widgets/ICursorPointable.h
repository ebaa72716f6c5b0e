// Marks the widgets that the UI cursor may move to and click.
#pragma once
#include "PixReflectable.h"

class ICursorPointable {
    PIX_INTERFACE(ICursorPointable)
public:
    virtual ~ICursorPointable() = default;
};
