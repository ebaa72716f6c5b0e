// The contract of a member of an effect chain (see PixEffectSprite): each step
// the chain updates its active members, and each draw it passes the current
// bitmap through them in order, every member returning the bitmap that
// replaces it and reporting how far it moves the drawn picture.
#pragma once
#include <memory>

#include "IPixDestroyable.h"

class PixPoint;
namespace displaykit {
class BitmapData;
}

class IPixEffect : public IPixDestroyable {
    PIX_INTERFACE(IPixEffect)
public:
    using BitmapPtr = std::shared_ptr<displaykit::BitmapData>;

    // Advances the effect's own time; elapsed in seconds.
    virtual void update(double elapsed) = 0;
    // Receives the chain's current bitmap and returns the one that replaces it:
    // the same object changed in place, or another bitmap of any size.
    virtual BitmapPtr apply(BitmapPtr bitmap) = 0;

    // Only active effects are updated and applied. An implementation keeps it
    // as its field "active", readable by name.
    virtual bool get_active() const = 0;
    // How far the last apply moved the drawn picture, in pixels; null for no
    // shift. Kept as the field "offset", readable by name.
    virtual std::shared_ptr<PixPoint> get_offset() const = 0;
};
