// The pooled-object interface: put() gives the object back to its pool, and
// _inPool tells whether it sits there now (points and rectangles guard their
// pool's unchecked give-back with it).
#pragma once
#include "IPixDestroyable.h"

class IPixPooled : public IPixDestroyable {
    PIX_INTERFACE(IPixPooled)
public:
    virtual void put() = 0;
    bool _inPool = false;
};
