// The kit's receivers of widget events and requests: a layout, the UI state,
// the UI sub-state and the tab menu. The sender is the widget, data any value
// and params the widget's parameter list (an array) or null.
#pragma once
#include <string>

#include "Dynamic.h"
#include "PixReflectable.h"

class IEventGetter {
    PIX_INTERFACE(IEventGetter)
public:
    virtual ~IEventGetter() = default;
    virtual void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                          const Dynamic& params) = 0;
    virtual Dynamic getRequest(const std::string& name, const Dynamic& sender, const Dynamic& data,
                               const Dynamic& params) = 0;
};
