#include "PixDestroyUtil.h"

#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/display/DisplayObject.h"
#include "displaykit/display/DisplayObjectContainer.h"

std::nullptr_t PixDestroyUtil::dispose(const std::shared_ptr<displaykit::BitmapData>& bitmap) {
    if (bitmap) bitmap->dispose();
    return nullptr;
}

std::shared_ptr<displaykit::BitmapData> PixDestroyUtil::disposeIfNotEqual(
    const std::shared_ptr<displaykit::BitmapData>& bitmap, double width, double height) {
    if (!bitmap) return nullptr;
    if (static_cast<double>(bitmap->get_width()) == width &&
        static_cast<double>(bitmap->get_height()) == height)
        return bitmap;
    bitmap->dispose();
    return nullptr;
}

std::nullptr_t PixDestroyUtil::removeChild(const std::shared_ptr<displaykit::DisplayObjectContainer>& parent,
                                           const std::shared_ptr<displaykit::DisplayObject>& child) {
    if (!parent || !child || child.get() == parent.get() || !parent->contains(child)) return nullptr;
    // The child may lie deeper than one level: it leaves the container that holds it,
    // which the kit's removeChild on the outer parent would refuse with an error.
    if (displaykit::DisplayObjectContainer* holder = child->get_parent()) holder->removeChild(child);
    return nullptr;
}
