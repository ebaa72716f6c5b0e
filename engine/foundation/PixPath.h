// A path that steers one object along a list of nodes by setting its velocity
// every step. The object links itself through its `path` setter, which keeps
// `object` pointing back at it; the object updates the path before its motion
// while `active` is set.
#pragma once
#include <memory>

#include "IPixDestroyable.h"
#include "PixReflectable.h"

class PixObject;

class PixPath : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixPath)
public:
    // The path is followed only while true.
    bool active = false;
    // The object being moved (a back-reference; the object holds the path).
    std::weak_ptr<PixObject> object;

    PixPath() = default;

    // One step of steering towards the current node.
    virtual void update(double elapsed);
    void destroy() override;
};
