// Objects that take a new size through resize(w, h); what a resize keeps
// (aspect ratio, anchor point, font size, tiles) is each class's own.
#pragma once
#include "PixReflectable.h"

class IResizable {
    PIX_INTERFACE(IResizable)
public:
    virtual ~IResizable() = default;
    virtual double get_width() = 0;
    virtual double set_width(double value) = 0;
    virtual double get_height() = 0;
    virtual double set_height(double value) = 0;
    virtual void resize(double w, double h) = 0;
};
