// The release interface: objects that free what they hold in destroy().
// Pools call it on every object given back; the destroy helpers call it too.
#pragma once
#include "PixReflectable.h"

class IPixDestroyable {
    PIX_INTERFACE(IPixDestroyable)
public:
    virtual ~IPixDestroyable() = default;
    virtual void destroy() = 0;
};
