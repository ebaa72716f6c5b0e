/*
 * Places a trimmed, possibly turned piece of a shared bitmap back into its full upright picture,
 * and cuts smaller frames out of existing ones. A frame is set up in order: init, then offset and
 * region, then cacheFrameMatrix; turned or mirrored drawing starts from the cached matrices.
 * Clipping goes the other way, from a rectangle in frame space to stored-pixel coordinates and
 * back to a bitmap region. Painting, caching and clipping share the scratch members matrix, rect,
 * point1 and point2, so calls on one frame must not overlap.
 */
#include "PixFrame.h"

#include <algorithm>

#include "LabelValuePair.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixStringUtil.h"
#include "PixUnicodeUtil.h"
#include "displaykit/bitmap/BitmapData.h"

using displaykit::BitmapData;

// The "frame" field is registered with set_frame as its setter, so a write by name also refreshes
// uv.
const PixClass& PixFrame::staticClass() {
    static const PixClass& cls = PixClass::define<PixFrame>("pix.graphics.frames.PixFrame")
                                     .implements<IPixDestroyable>()
                                     .field("name", &PixFrame::name)
                                     .field("angle", &PixFrame::angle)
                                     .field("flipX", &PixFrame::flipX)
                                     .field("flipY", &PixFrame::flipY)
                                     .field("type", &PixFrame::type)
                                     .field("frame", &PixFrame::frame, &PixFrame::set_frame)
                                     .field("uv", &PixFrame::uv)
                                     .field("sourceSize", &PixFrame::sourceSize)
                                     .field("offset", &PixFrame::offset)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixFrame)

namespace {
std::array<double, 6> toArray(const PixMatrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
}  // namespace

// Paint and clip methods dereference sourceSize and offset without a null check, so init has to
// come first. The region is not touched here; until set_frame stores one, the paint methods draw
// no pixels.
void PixFrame::init(const std::shared_ptr<PixGraphic>& Parent, int Angle, bool FlipX, bool FlipY) {
    matrix.identity();
    rect.setTo(0, 0, 0, 0);
    point2 = displaykit::Point();
    point1 = displaykit::Point();
    parent = Parent;
    angle = Angle;
    flipX = FlipX;
    flipY = FlipY;
    type = REGULAR;
    sourceSize = PixPoint::get(0, 0);
    offset = PixPoint::get(0, 0);
    // All zeros is a placeholder, not the identity; cacheFrameMatrix fills in real values once
    // region and offset are known.
    blitMatrix = std::array<double, 6>{0, 0, 0, 0, 0, 0};
    if (PixG::renderTile) tileMatrix = std::array<double, 6>{0, 0, 0, 0, 0, 0};
}

// Keeps the given rectangle itself, not a copy, so changing it afterwards leaves uv out of step.
// The rectangle it replaces is not put back here; prepareResult does that for reused frames.
// Without a region, uv keeps its earlier values.
std::shared_ptr<PixRect> PixFrame::set_frame(std::shared_ptr<PixRect> region) {
    if (region) {
        if (!uv) uv = PixRect::get();
        if (auto graphic = parent.lock()) {
            double w = graphic->width, h = graphic->height;
            // The last two values are edges, not a size: x 32 and width 16 in a graphic 64 wide
            // give 0.5 and 0.75.
            uv->set(region->x / w, region->y / h, (region->x + region->width) / w,
                    (region->y + region->height) / h);
        }
    }
    frame = region;
    return region;
}

PixMatrix& PixFrame::prepareBlitMatrix(PixMatrix& mat, bool useFrame) const {
    mat.identity();
    if (frame) {
        // The region's corner must reach the origin before the turn, because the turn is about (0,
        // 0).
        if (useFrame) mat.translate(-frame->x, -frame->y);
        if (angle == 90) {
            mat.rotateByPositive90();
            // The turn leaves the pixels at negative x, and the stored height brings them back.
            // For a 20 by 10 region the corner (20, 10) goes to (-10, 20) and then to (0, 20), so
            // the result covers 10 by 20.
            mat.translate(frame->height, 0);
        } else if (angle == -90) {
            mat.rotateByNegative90();
            mat.translate(0, frame->width);
        }
    }
    // Comes last because offset is measured in the upright picture, not in the stored pixels.
    if (offset) mat.translate(offset->x, offset->y);
    return mat;
}

// The cached arrays are plain copies, so this has to run again after any change of region, angle
// or offset.
void PixFrame::cacheFrameMatrix() {
    // A frame without a region (an empty one made by clipping) has nothing to place.
    if (!frame) return;
    prepareBlitMatrix(matrix, true);
    blitMatrix = toArray(matrix);
    if (PixG::renderTile) {
        // Reuses the scratch matrix, which is why the blit form is copied out first.
        prepareBlitMatrix(matrix, false);
        tileMatrix = toArray(matrix);
    }
}

PixMatrix& PixFrame::prepareMatrix(PixMatrix& mat, int rotation, bool FlipX, bool FlipY) const {
    if (PixG::renderBlit) {
        mat.identity();
        return mat;
    }
    if (tileMatrix) {
        const auto& m = *tileMatrix;
        mat.setTo(m[0], m[1], m[2], m[3], m[4], m[5]);
    } else {
        mat.identity();
    }
    const bool doFlipX = FlipX != flipX;
    const bool doFlipY = FlipY != flipY;
    if (rotation == 0 && !doFlipX && !doFlipY) return mat;
    return rotateAndFlip(mat, rotation, doFlipX, doFlipY);
}

// With no cached matrix, as after destroy, mat stays as the caller passed it instead of becoming
// the identity.
PixMatrix& PixFrame::fillBlitMatrix(PixMatrix& mat) const {
    if (blitMatrix) {
        const auto& m = *blitMatrix;
        mat.setTo(m[0], m[1], m[2], m[3], m[4], m[5]);
    }
    return mat;
}

// Clearing the target overwrites the scratch rect, so callers fill rect for their own use only
// after this returns. With mergeAlpha a given bitmap keeps its content, for the frame to blend
// over.
std::shared_ptr<BitmapData> PixFrame::checkInputBitmap(std::shared_ptr<BitmapData> bitmap,
                                                       const displaykit::Point& point, int rotation,
                                                       bool mergeAlpha, bool disposeIfNotEqual) {
    int w = PixNumber::toInt(sourceSize->x);
    int h = PixNumber::toInt(sourceSize->y);
    // A quarter turn exchanges the sides: a 30 by 20 picture needs a 20 by 30 target.
    if (rotation != 0) std::swap(w, h);
    // The bitmap is tested for null again below, so one dropped here for its size is replaced by a
    // new one. Callers must therefore go on with the returned bitmap, not the one they passed.
    if (bitmap && disposeIfNotEqual) bitmap = PixDestroyUtil::disposeIfNotEqual(bitmap, w, h);
    if (bitmap && !mergeAlpha) {
        rect.setTo(point.x, point.y, w, h);
        bitmap->fillRect(rect, 0);
    } else if (!bitmap) {
        bitmap = std::make_shared<BitmapData>(w, h, true, 0);
    }
    return bitmap;
}

std::shared_ptr<BitmapData> PixFrame::paint(std::shared_ptr<BitmapData> bitmap,
                                            const displaykit::Point* point, bool mergeAlpha,
                                            bool disposeIfNotEqual) {
    if (!point) {
        point1 = displaykit::Point(0, 0);
        point = &point1;
    }
    bitmap = checkInputBitmap(bitmap, *point, 0, mergeAlpha, disposeIfNotEqual);
    if (type == EMPTY || !frame) return bitmap;
    auto graphic = parent.lock();
    if (!graphic || !graphic->bitmap) return bitmap;

    // Unturned pixels can be copied straight across; a turned frame has to be drawn through its
    // matrix.
    if (angle == 0) {
        point2 = displaykit::Point(offset->x + point->x, offset->y + point->y);
        frame->copyToFlash(rect);
        bitmap->copyPixels(*graphic->bitmap, rect, point2, nullptr, nullptr, mergeAlpha);
    } else {
        fillBlitMatrix(matrix);
        matrix.translate(point->x, point->y);
        // The draw carries the whole parent bitmap through the matrix, so the clip rectangle is
        // what keeps neighbouring pictures out of the target.
        getDrawFrameRect(matrix, rect);
        bitmap->draw(*graphic->bitmap, &matrix, nullptr, std::nullopt, &rect, false);
    }
    return bitmap;
}

// The turn is added first, so the mirrors act on the axes of the turned picture. With a sourceSize
// of 30 by 20, rotation 90 and doFlipX, the corner (0, 0) goes to (20, 0) by the turn, to (-20, 0)
// by the scale and to (0, 0) by the shift of w, which is 20 after the swap.
PixMatrix& PixFrame::rotateAndFlip(PixMatrix& mat, int rotation, bool doFlipX, bool doFlipY) const {
    int w = PixNumber::toInt(sourceSize->x);
    int h = PixNumber::toInt(sourceSize->y);
    if (rotation == 90) {
        mat.rotateByPositive90();
        mat.translate(sourceSize->y, 0);
    } else if (rotation == -90) {
        mat.rotateByNegative90();
        mat.translate(0, sourceSize->x);
    }
    if (rotation != 0) std::swap(w, h);
    if (doFlipX) {
        mat.scale(-1, 1);
        mat.translate(w, 0);
    }
    if (doFlipY) {
        mat.scale(1, -1);
        mat.translate(0, h);
    }
    return mat;
}

// The flags are the mirrors still to be added; paintRotatedAndFlipped has already compared the
// wanted ones with those stored.
PixMatrix& PixFrame::prepareTransformedBlitMatrix(PixMatrix& mat, int rotation, bool doFlipX,
                                                  bool doFlipY) const {
    fillBlitMatrix(mat);
    return rotateAndFlip(mat, rotation, doFlipX, doFlipY);
}

std::shared_ptr<BitmapData> PixFrame::paintRotatedAndFlipped(std::shared_ptr<BitmapData> bitmap,
                                                             const displaykit::Point* point, int rotation,
                                                             bool doFlipX, bool doFlipY, bool mergeAlpha,
                                                             bool disposeIfNotEqual) {
    // Unturned, an empty frame needs the same target as in paint. A turned one goes on below, so
    // that the target gets its sides exchanged.
    if (type == EMPTY && rotation == 0) return paint(bitmap, point, mergeAlpha, disposeIfNotEqual);
    if (!point) {
        point2 = displaykit::Point(0, 0);
        point = &point2;
    }
    bitmap = checkInputBitmap(bitmap, *point, rotation, mergeAlpha, disposeIfNotEqual);
    if (type == EMPTY || !frame) return bitmap;
    auto graphic = parent.lock();
    if (!graphic || !graphic->bitmap) return bitmap;
    prepareTransformedBlitMatrix(matrix, rotation, doFlipX != flipX, doFlipY != flipY);
    matrix.translate(point->x, point->y);
    getDrawFrameRect(matrix, rect);
    bitmap->draw(*graphic->bitmap, &matrix, nullptr, std::nullopt, &rect, false);
    return bitmap;
}

// Two opposite corners are enough because the matrices used here hold only quarter turns, mirrors
// and shifts, which keep the rectangle upright. A turn or mirror can swap the corners, hence the
// min and max: x edges of 30 and 10 give left 10 and width 20.
displaykit::Rectangle& PixFrame::getDrawFrameRect(const PixMatrix& mat, displaykit::Rectangle& r) const {
    if (!frame) {
        r.setTo(0, 0, 0, 0);
        return r;
    }
    double x1 = frame->x, y1 = frame->y;
    double x2 = frame->x + frame->width, y2 = frame->y + frame->height;
    double px1 = mat.transformX(x1, y1), py1 = mat.transformY(x1, y1);
    double px2 = mat.transformX(x2, y2), py2 = mat.transformY(x2, y2);
    double left = std::min(px1, px2), top = std::min(py1, py2);
    r.setTo(left, top, std::max(px1, px2) - left, std::max(py1, py2) - top);
    return r;
}

displaykit::Rectangle PixFrame::getDrawFrameRect(const PixMatrix& mat) const {
    displaykit::Rectangle r;
    getDrawFrameRect(mat, r);
    return r;
}

// Makes a new frame or recycles the given one, whose old region goes back to the pool. The result
// must not be this frame itself, as its region would be gone before the caller reads it.
PixFrame::Ptr PixFrame::prepareResult(Ptr result) {
    if (!result) return make<PixFrame>(parent.lock(), angle);
    result->parent = parent;
    result->angle = angle;
    if (result->frame) {
        result->frame->put();
        result->frame = nullptr;
    }
    return result;
}

// Undoes the stored turn, then adds the region's corner. For a 20 by 10 region with angle 90, r =
// (0, 0, 4, 5) has corners that go to (0, 10) and (5, 6), which selects 5 by 4 pixels starting 6
// below the region's top. The result keeps r as its region, so callers must not put it back.
void PixFrame::storedToRegion(const std::shared_ptr<PixRect>& r, const Ptr& result) {
    double x1 = r->x, y1 = r->y;
    double x2 = r->x + r->width, y2 = r->y + r->height;
    matrix.identity();
    if (angle == -90) {
        matrix.rotateByPositive90();
        matrix.translate(frame->width, 0);
    } else if (angle == 90) {
        matrix.rotateByNegative90();
        matrix.translate(0, frame->height);
    }
    if (angle != 0) {
        double tx1 = matrix.transformX(x1, y1), ty1 = matrix.transformY(x1, y1);
        double tx2 = matrix.transformX(x2, y2), ty2 = matrix.transformY(x2, y2);
        x1 = tx1, y1 = ty1, x2 = tx2, y2 = ty2;
    }
    double left = std::min(x1, x2), top = std::min(y1, y2);
    r->set(frame->x + left, frame->y + top, std::max(x1, x2) - left, std::max(y1, y2) - top);
    result->set_frame(r);
    // Reads the result's offset, so callers set that before calling storedToRegion.
    result->cacheFrameMatrix();
}

namespace {
// The stored pixels' size, upright: width and height exchanged for a turned frame.
std::shared_ptr<PixRect> storedSize(const PixFrame& f) {
    return f.angle != 0 ? PixRect::get(0, 0, f.frame->height, f.frame->width)
                        : PixRect::get(0, 0, f.frame->width, f.frame->height);
}
}  // namespace

// With offset (4, 4), 20 by 20 stored pixels and clip (0, 0, 10, 10), the shifted clip starts at
// (-4, -4), the overlap is (0, 0, 6, 6) and the new offset is again (4, 4).
PixFrame::Ptr PixFrame::clipTo(const std::shared_ptr<PixRect>& clip, Ptr result) {
    result = prepareResult(result);
    result->sourceSize->set(sourceSize->x, sourceSize->y);
    result->name = name;
    if (type == EMPTY || !frame) {
        result->type = EMPTY;
        result->offset->set(0, 0);
        return result;
    }
    auto s = storedSize(*this);
    // Moves the caller's own rectangle into stored-pixel coordinates; the opposite shift before
    // the return restores it.
    clip->offset(-offset->x, -offset->y);
    auto r = s->intersection(clip, PixRect::get());
    s->put();
    if (r->width == 0 || r->height == 0) {
        result->type = EMPTY;
        r->set(0, 0, 0, 0);
        result->set_frame(r);
        result->offset->set(0, 0);
    } else {
        result->type = REGULAR;
        result->offset->set(r->x + offset->x, r->y + offset->y);
        storedToRegion(r, result);
    }
    clip->offset(offset->x, offset->y);
    return result;
}

// With offset (4, 4), 20 by 20 stored pixels and sub (8, 8, 16, 16), the overlap is (4, 4, 16, 16)
// and the new offset is 4 - 8 + 4 = 0 on both axes.
PixFrame::Ptr PixFrame::subFrameTo(const std::shared_ptr<PixRect>& sub, Ptr result) {
    result = prepareResult(result);
    result->sourceSize->set(sub->width, sub->height);
    if (type == EMPTY || !frame) {
        result->type = EMPTY;
        result->offset->set(0, 0);
        return result;
    }
    auto s = storedSize(*this);
    double offX = std::max(0.0, offset->x), offY = std::max(0.0, offset->y);
    sub->offset(-offX, -offY);
    auto r = s->intersection(sub, PixRect::get());
    s->put();
    // Restored before the new offset is computed, since that formula needs sub in frame space.
    sub->offset(offX, offY);
    if (r->width == 0 || r->height == 0) {
        result->type = EMPTY;
        r->set(0, 0, 0, 0);
        result->set_frame(r);
        result->offset->set(0, 0);
        return result;
    }
    result->type = REGULAR;
    result->offset->set(r->x - sub->x + offset->x, r->y - sub->y + offset->y);
    storedToRegion(r, result);
    return result;
}

// A 32 by 32 picture with border (2, 2) becomes the sub-frame (2, 2, 28, 28). subFrameTo does not
// keep the rectangle, so it can go back to the pool here.
PixFrame::Ptr PixFrame::setBorderTo(const std::shared_ptr<PixPoint>& border, Ptr result) {
    auto r = PixRect::get(border->x, border->y, sourceSize->x - 2 * border->x, sourceSize->y - 2 * border->y);
    result = subFrameTo(r, result);
    result->name = name;
    r->put();
    return result;
}

PixFrame::Ptr PixFrame::copyTo(Ptr result) {
    result = prepareResult(result);
    result->offset->set(offset->x, offset->y);
    result->flipX = flipX;
    result->flipY = flipY;
    result->sourceSize->set(sourceSize->x, sourceSize->y);
    // Takes a rectangle of its own, so that the two frames never share a region that either may
    // put back.
    result->set_frame(frame ? PixRect::get(frame->x, frame->y, frame->width, frame->height) : nullptr);
    result->type = type;
    result->name = name;
    result->cacheFrameMatrix();
    return result;
}

// Afterwards the frame has no size or offset points, so it needs init before it can be painted or
// clipped again.
void PixFrame::destroy() {
    name = std::nullopt;
    parent.reset();
    sourceSize = PixDestroyUtil::put(sourceSize);
    offset = PixDestroyUtil::put(offset);
    frame = PixDestroyUtil::put(frame);
    uv = PixDestroyUtil::put(uv);
    blitMatrix = std::nullopt;
    tileMatrix = std::nullopt;
}

std::string PixFrame::toString() const {
    return PixStringUtil::getDebugString({LabelValuePair::weak("name", name ? Dynamic(*name) : Dynamic())});
}

// Cuts are counted in characters and turned into byte positions for substr. "walk_12.png" with
// prefix 5 and postfix 4 leaves characters 5 to 7, "12". A missing frame, a missing name or a
// slice without a number counts as 0.
int PixFrame::sortByName(const Ptr& frame1, const Ptr& frame2, int prefixLength, int postfixLength) {
    auto number = [&](const Ptr& f) {
        std::string name = f && f->name ? *f->name : "";
        int length = PixUnicodeUtil::uLength(name);
        int start = std::clamp(prefixLength, 0, length);
        int end = std::clamp(length - postfixLength, 0, length);
        // Cuts that overlap in a short name would otherwise give substr a negative length.
        if (start > end) std::swap(start, end);
        std::string slice =
            name.substr(PixUnicodeUtil::byteOffset(name, start),
                        PixUnicodeUtil::byteOffset(name, end) - PixUnicodeUtil::byteOffset(name, start));
        return PixNumber::parseInt(slice).value_or(0);
    };
    return PixNumber::sub(number(frame1), number(frame2));
}

void PixFrame::sort(std::vector<Ptr>& frames, int prefixLength, int postfixLength) {
    std::stable_sort(frames.begin(), frames.end(), [&](const Ptr& a, const Ptr& b) {
        return sortByName(a, b, prefixLength, postfixLength) < 0;
    });
}
