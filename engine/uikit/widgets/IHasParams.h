// Widgets that carry a list of parameter values (from the layout's "param"
// elements) and hand it back unchanged with every event they report.
#pragma once
#include "Dynamic.h"
#include "PixReflectable.h"

class IHasParams {
    PIX_INTERFACE(IHasParams)
public:
    virtual ~IHasParams() = default;
    // An array of values, or null when there are none.
    Dynamic params;
    virtual Dynamic set_params(const Dynamic& list) {
        params = list;
        return params;
    }
};
