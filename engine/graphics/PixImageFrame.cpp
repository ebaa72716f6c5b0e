/*
 * Finds or makes collections that hold a single frame: a region, a whole graphic, an empty size or
 * a bordered image. The factories search the image collections attached to the graphic and return
 * a match; otherwise they make a collection and put one frame in it. A new collection attaches
 * itself to its graphic, which is what lets a later search see it. Bordered images start from a
 * padded bitmap kept in the cache, whose whole frame then goes through addBorder().
 */
#include "PixImageFrame.h"

#include "BitmapFrontEnd.h"
#include "PixBitmapDataUtil.h"
#include "PixClass.h"
#include "PixFrame.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMake.h"
#include "PixMath.h"
#include "PixPoint.h"
#include "PixRect.h"

const PixClass& PixImageFrame::staticClass() {
    static const PixClass& cls = PixClass::define<PixImageFrame>("pix.graphics.frames.PixImageFrame")
                                     .extends<PixFramesCollection>()
                                     .property("frame", &PixImageFrame::get_frame)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixImageFrame)

namespace {
bool sameRect(const PixRect& a, const PixRect& b) {
    return PixMath::equal(a.x, b.x) && PixMath::equal(a.y, b.y) && PixMath::equal(a.width, b.width) &&
           PixMath::equal(a.height, b.height);
}
bool samePoint(const PixPoint& a, double x, double y) {
    return PixMath::equal(a.x, x) && PixMath::equal(a.y, y);
}
}  // namespace

void PixImageFrame::init(const std::shared_ptr<PixGraphic>& Parent, const std::shared_ptr<PixPoint>& Border) {
    // The fixed type files the collection in the list that findFrame() and findEmptyFrame()
    // search.
    PixFramesCollection::init(Parent, PixFrameCollectionType::IMAGE, Border);
}

// A missing border argument counts as (0, 0), so a collection with border (2, 2) does not answer a
// plain request. A collection without a frame or border matches nothing. The rectangle must not be
// null.
bool PixImageFrame::equals(const std::shared_ptr<PixRect>& rect,
                           const std::shared_ptr<PixPoint>& otherBorder) const {
    auto f = get_frame();
    if (!f || !f->frame || !border) return false;
    return sameRect(*f->frame, *rect) &&
           samePoint(*border, otherBorder ? otherBorder->x : 0, otherBorder ? otherBorder->y : 0);
}

PixImageFrame::Ptr PixImageFrame::findFrame(const std::shared_ptr<PixGraphic>& graphic,
                                            const std::shared_ptr<PixRect>& frameRect,
                                            const std::shared_ptr<PixPoint>& frameBorder) {
    for (const auto& collection : graphic->getFramesCollections(PixFrameCollectionType::IMAGE)) {
        auto image = std::dynamic_pointer_cast<PixImageFrame>(collection);
        // Empty frames are passed over even when the rectangle fits, because they have no pixels
        // to show; findEmptyFrame() looks for those.
        if (image && image->equals(frameRect, frameBorder) && image->get_frame()->type != PixFrame::EMPTY)
            return image;
    }
    return nullptr;
}

PixImageFrame::Ptr PixImageFrame::findEmptyFrame(const std::shared_ptr<PixGraphic>& graphic,
                                                 const std::shared_ptr<PixRect>& frameRect) {
    for (const auto& collection : graphic->getFramesCollections(PixFrameCollectionType::IMAGE)) {
        auto image = std::dynamic_pointer_cast<PixImageFrame>(collection);
        auto frame = image ? image->get_frame() : nullptr;
        // Compares the size alone, so the x and y of the requested rectangle play no part.
        if (frame && frame->type == PixFrame::EMPTY && frame->sourceSize->x == frameRect->width &&
            frame->sourceSize->y == frameRect->height)
            return image;
    }
    return nullptr;
}

PixImageFrame::Ptr PixImageFrame::fromGraphic(const std::shared_ptr<PixGraphic>& graphic,
                                              std::shared_ptr<PixRect> region) {
    if (!graphic) return nullptr;
    // The lookup compares the caller's rectangle as given, before a width or
    // height of 0 is widened to the graphic's edge.
    auto lookup = region ? region : PixRect::get(0, 0, graphic->width, graphic->height);
    if (auto found = findFrame(graphic, lookup)) {
        // Returns the rectangle made here to the pool; one passed in by the caller is left alone.
        if (!region) lookup->put();
        return found;
    }
    auto image = make<PixImageFrame>(graphic);
    if (!region) {
        region = lookup;
    } else {
        // A size of 0 means up to the graphic's edge: on a 100 by 80 graphic, region (20, 10, 0,
        // 0) becomes 80 by 70. This is written into the caller's rectangle.
        if (region->width == 0) region->width = graphic->width - region->x;
        if (region->height == 0) region->height = graphic->height - region->y;
    }
    // The new frame takes the rectangle over, so the caller must not reuse it after a miss.
    image->addSpriteSheetFrame(region);
    return image;
}

PixImageFrame::Ptr PixImageFrame::fromImage(const PixGraphicSource& source) {
    return fromGraphic(PixG::bitmap->add(source, false), nullptr);
}

PixImageFrame::Ptr PixImageFrame::fromRectangle(const PixGraphicSource& source,
                                                const std::shared_ptr<PixRect>& region) {
    return fromGraphic(PixG::bitmap->add(source, false), region);
}

PixImageFrame::Ptr PixImageFrame::fromFrame(const std::shared_ptr<PixFrame>& source) {
    auto graphic = source ? source->get_parent() : nullptr;
    auto region = source ? source->frame : nullptr;
    if (!graphic || !region) return nullptr;
    if (auto found = findFrame(graphic, region)) return found;
    auto image = make<PixImageFrame>(graphic);
    // Passes a copy, because the new frame keeps its rectangle and clamps it in place; sharing the
    // source's would tie the two frames together. Nothing but the region is carried over, not the
    // name.
    image->addSpriteSheetFrame(PixRect::get(region->x, region->y, region->width, region->height));
    return image;
}

PixImageFrame::Ptr PixImageFrame::fromEmptyFrame(const std::shared_ptr<PixGraphic>& graphic,
                                                 const std::shared_ptr<PixRect>& frameRect) {
    if (!graphic || !frameRect) return nullptr;
    if (auto found = findEmptyFrame(graphic, frameRect)) return found;
    auto image = make<PixImageFrame>(graphic);
    image->addEmptyFrame(frameRect);
    return image;
}

PixImageFrame::Ptr PixImageFrame::fromBitmapAddSpacesAndBorders(const PixGraphicSource& source,
                                                                const std::shared_ptr<PixPoint>& border,
                                                                const std::shared_ptr<PixRect>& region) {
    auto graphic = PixG::bitmap->add(source, false);
    if (!graphic) return nullptr;
    // The key covers the border and region as well as the source, so different paddings of one
    // image get separate cache entries and a repeated request skips building the bitmap.
    const std::string key = BitmapFrontEnd::getKeyWithSpacesAndBorders(graphic->key.value_or(""), nullptr,
                                                                       nullptr, border, region);
    auto bordered = PixG::bitmap->get(key);
    if (!bordered)
        bordered = PixG::bitmap->add(
            PixBitmapDataUtil::addSpacesAndBorders(graphic->bitmap, nullptr, nullptr, border, region), false,
            key);
    auto whole = fromGraphic(bordered);
    if (!whole) return nullptr;
    // The cast holds because addBorder() returns an image frame on both of its paths. The border
    // must not be null, as addBorder() reads it.
    return std::static_pointer_cast<PixImageFrame>(whole->addBorder(border));
}

PixImageFrame::Ptr PixImageFrame::fromFrameAddSpacesAndBorders(const std::shared_ptr<PixFrame>& frame,
                                                               const std::shared_ptr<PixPoint>& border) {
    if (!frame) return nullptr;
    // Painting the frame first means the padding goes around its own pixels, without its
    // neighbours in the graphic.
    return fromBitmapAddSpacesAndBorders(frame->paint(), border);
}

// Borders add up: (1, 1) extended by (2, 2) is looked up and stored as (3, 3). This needs a frame
// and a border in place, so it must not be called after destroy().
std::shared_ptr<PixFramesCollection> PixImageFrame::addBorder(const std::shared_ptr<PixPoint>& extra) {
    auto combined = PixPoint::get(border->x + extra->x, border->y + extra->y);
    auto frame = get_frame();
    if (auto found = findFrame(get_parent(), frame->frame, combined)) {
        // On a hit the combined point goes back to the pool; on a miss the new collection keeps it
        // as its border.
        combined->put();
        return found;
    }
    auto image = make<PixImageFrame>(get_parent(), combined);
    // The frame is given the extra alone, since it already carries this collection's border, while
    // the new collection records the total.
    image->pushFrame(frame->setBorderTo(extra));
    return image;
}

// Once the base has released the border, equals() returns false, so lookups no longer return this
// collection.
void PixImageFrame::destroy() { PixFramesCollection::destroy(); }
