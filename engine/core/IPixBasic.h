// The basic-object interface: what every engine object offers (active,
// visible, alive, exists, update, draw, kill, revive, destroy). Registered so
// that widgets answer the test for it; PixBasic itself provides the members.
#pragma once
#include "PixReflectable.h"

// A marker in C++: the engine object classes carry the members, and deriving
// from the destroy interface a second time would make it ambiguous.
class IPixBasic {
    PIX_INTERFACE(IPixBasic)
public:
    virtual ~IPixBasic() = default;
};
