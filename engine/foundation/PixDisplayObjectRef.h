// A reflectable handle to an object of the display kit, so that code which
// reaches fields by name (tweens above all) can move, scale, fade and hide a
// kit sprite or text field the way it does an engine object:
//   PixTween::tween(PixDisplayObjectRef::of(sprite), Dynamic::record({{"alpha", 0}}), 3.0);
// Its fields "x", "y", "scaleX", "scaleY", "rotation", "alpha", "width",
// "height" and "visible" read and write the kit object through its setters.
#pragma once
#include <memory>

#include "PixReflectable.h"

namespace displaykit {
class DisplayObject;
}

class PixDisplayObjectRef : public PixReflectable {
    PIX_CLASS(PixDisplayObjectRef)
public:
    std::shared_ptr<displaykit::DisplayObject> target;

    PixDisplayObjectRef() = default;
    void init(std::shared_ptr<displaykit::DisplayObject> target = nullptr);

    // A new handle to the object (null for none).
    static std::shared_ptr<PixDisplayObjectRef> of(std::shared_ptr<displaykit::DisplayObject> object);
};
