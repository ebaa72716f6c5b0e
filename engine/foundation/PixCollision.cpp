/*
 * Decides pixel contact by narrowing: sprite positions give two bounding boxes, the boxes give an
 * overlap, and only an overlap of at least one pixel each way leads to reading alpha bytes from
 * both frames. The boxes, matrices and points are shared statics that exist between initStatics
 * and dropStatics, and boundsA and boundsB change meaning halfway through a check, from screen
 * boxes to read rectangles inside each bitmap. The point test and the wall builder use none of
 * that scratch state.
 */
#include "PixCollision.h"

#include <cmath>

#include "PixBitmapDataPool.h"
#include "PixCamera.h"
#include "PixColor.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixMath.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "PixStartup.h"
#include "PixTileblock.h"
#include "PixTypedGroup.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/storage/ByteArray.h"
#include "displaykit/geom/Rectangle.h"

using displaykit::BitmapData;

// The pointers are null until initStatics runs, and pixelPerfectCheck dereferences them without
// testing, so it must not be called before start-up or after dropStatics.
std::shared_ptr<PixPoint> PixCollision::pointA;
std::shared_ptr<PixPoint> PixCollision::pointB;
std::shared_ptr<PixPoint> PixCollision::centerA;
std::shared_ptr<PixPoint> PixCollision::centerB;
PixMatrix PixCollision::matrixA;
PixMatrix PixCollision::matrixB;
PixMatrix PixCollision::testMatrix;
std::shared_ptr<PixRect> PixCollision::boundsA;
std::shared_ptr<PixRect> PixCollision::boundsB;
std::shared_ptr<PixRect> PixCollision::intersect;
std::shared_ptr<displaykit::Rectangle> PixCollision::flashRect;

void PixCollision::initStatics() {
    pointA = std::make_shared<PixPoint>();
    pointB = std::make_shared<PixPoint>();
    centerA = std::make_shared<PixPoint>();
    centerB = std::make_shared<PixPoint>();
    matrixA.identity();
    matrixB.identity();
    testMatrix.identity();
    boundsA = std::make_shared<PixRect>();
    boundsB = std::make_shared<PixRect>();
    intersect = std::make_shared<PixRect>();
    flashRect = std::make_shared<displaykit::Rectangle>();
}

void PixCollision::dropStatics() {
    pointA = pointB = centerA = centerB = nullptr;
    boundsA = boundsB = intersect = nullptr;
    flashRect = nullptr;
}

PIX_STARTUP(PixStartup::FOUNDATION, 60, "PixCollision", PixCollision::initStatics, PixCollision::dropStatics)

namespace {
// The alpha byte at `index` of a pixel array; a position past the end (the
// read rectangle clipped by the bitmap) counts as transparent.
int alphaAt(const displaykit::ByteArray& bytes, size_t index) {
    return index < bytes.data.size() ? bytes.data[index] : 0;
}
}  // namespace

bool PixCollision::pixelPerfectCheck(const std::shared_ptr<PixSprite>& contact,
                                     const std::shared_ptr<PixSprite>& target, int alphaTolerance,
                                     std::shared_ptr<PixCamera> camera) {
    // One rotated sprite puts both on the rotated path, so an upright partner also gets the square
    // bounds and a pooled copy, and the two bitmaps are handled alike.
    const bool considerRotation = contact->angle != 0 || target->angle != 0;
    // With neither a camera argument nor a global camera, the scroll counts as zero and plain
    // positions are compared.
    if (!camera) camera = PixG::camera;

    const double scrollX = camera ? camera->scroll->x : 0;
    const double scrollY = camera ? camera->scroll->y : 0;
    // The scroll share is made a whole number before it is subtracted, while any fraction in the
    // sprite's own position or offset stays in the point.
    pointA->set(contact->x - PixNumber::toInt(scrollX * contact->scrollFactor->x) - contact->offset->x,
                contact->y - PixNumber::toInt(scrollY * contact->scrollFactor->y) - contact->offset->y);
    pointB->set(target->x - PixNumber::toInt(scrollX * target->scrollFactor->x) - target->offset->x,
                target->y - PixNumber::toInt(scrollY * target->scrollFactor->y) - target->offset->y);

    if (considerRotation) {
        contact->origin->copyTo(centerA);
        // The radius runs from the origin to the frame's top-left corner, and the bounds are the
        // square around that circle. With the origin at the centre the square holds the frame at
        // every angle: a 32x24 frame with origin (16, 12) gives r = 20 and a 40x40 square.
        double r = std::sqrt(centerA->x * centerA->x + centerA->y * centerA->y);
        boundsA->set(pointA->x + centerA->x - r, pointA->y + centerA->y - r, 2 * r, 2 * r);
        target->origin->copyTo(centerB);
        r = std::sqrt(centerB->x * centerB->x + centerB->y * centerB->y);
        boundsB->set(pointB->x + centerB->x - r, pointB->y + centerB->y - r, 2 * r, 2 * r);
    } else {
        boundsA->set(pointA->x, pointA->y, contact->frameWidth, contact->frameHeight);
        boundsB->set(pointB->x, pointB->y, target->frameWidth, target->frameHeight);
    }

    intersect->set(0, 0, 0, 0);
    boundsA->intersection(boundsB, intersect);
    // The negated comparisons also reject NaN sizes, which a plain "less than 1" test would let
    // through.
    if (!(intersect->width >= 1) || !(intersect->height >= 1)) return false;

    matrixA.identity();
    // The translation stores, negated, where the overlap starts inside each box. With boundsA at x
    // = 10 and the overlap at x = 25, tx is -15, and the pixel read later starts at column 15.
    matrixA.translate(-(intersect->x - boundsA->x), -(intersect->y - boundsA->y));
    matrixB.identity();
    matrixB.translate(-(intersect->x - boundsB->x), -(intersect->y - boundsB->y));

    // The frames are drawn before framePixels is fetched, so the pointers taken below reflect this
    // call.
    contact->drawFrame();
    target->drawFrame();
    std::shared_ptr<BitmapData> testA = contact->framePixels;
    std::shared_ptr<BitmapData> testB = target->framePixels;
    // This exit comes before anything is borrowed from the pool, so there is nothing to give back.
    if (!testA || !testB) return false;

    const int overlapWidth = PixNumber::toInt(intersect->width);
    const int overlapHeight = PixNumber::toInt(intersect->height);

    if (considerRotation) {
        // Draws the frame turned about its origin into a bitmap the size of its square bounds. The
        // order matters: the origin moves to (0, 0), the rotation turns about that point, and the
        // last step puts the origin at the centre of the square, (20, 20) for a 40x40 one. Bitmap
        // coordinates then match offsets from the bounds' corner.
        auto rotatedCopy = [](const std::shared_ptr<PixSprite>& sprite,
                              const std::shared_ptr<PixRect>& bounds,
                              const std::shared_ptr<BitmapData>& frame) {
            testMatrix.identity();
            testMatrix.translate(-sprite->origin->x, -sprite->origin->y);
            testMatrix.rotate(sprite->angle * M_PI / 180);
            testMatrix.translate(bounds->width * 0.5, bounds->height * 0.5);
            auto scratch = PixBitmapDataPool::get(PixNumber::toInt(std::floor(bounds->width)),
                                                  PixNumber::toInt(std::floor(bounds->height)), true,
                                                  static_cast<uint32_t>(PixColor::TRANSPARENT), false);
            scratch->draw(*frame, &testMatrix, nullptr, std::nullopt, nullptr, false);
            return scratch;
        };
        // The copies take their size from boundsA and boundsB, so they must be made before those
        // are overwritten below.
        testA = rotatedCopy(contact, boundsA, testA);
        testB = rotatedCopy(target, boundsB, testB);
    }

    // From here the bounds are read rectangles in bitmap coordinates. Both have the overlap's
    // size, so the same index means the same overlap position in either byte array.
    boundsA->set(PixNumber::toInt(-matrixA.tx), PixNumber::toInt(-matrixA.ty), overlapWidth, overlapHeight);
    boundsB->set(PixNumber::toInt(-matrixB.tx), PixNumber::toInt(-matrixB.ty), overlapWidth, overlapHeight);

    boundsA->copyToFlash(*flashRect);
    displaykit::ByteArray pixelsA = testA->getPixels(*flashRect);
    // The one flashRect serves both reads, so the first getPixels must finish before it is
    // refilled.
    boundsB->copyToFlash(*flashRect);
    displaykit::ByteArray pixelsB = testB->getPixels(*flashRect);

    // Widened before multiplying, so a large overlap cannot overflow int.
    const int64_t n = static_cast<int64_t>(overlapWidth) * overlapHeight;
    bool hit = false;
    const int64_t evenCount = static_cast<int64_t>(std::ceil(n * 0.5));
    // Samples every second pixel first, so a broad contact is found early. A pixel takes four
    // bytes with alpha first, hence the stride of 8. For n = 5 this pass reads pixels 0, 2 and 4,
    // and the next one reads 1 and 3.
    for (int64_t i = 0; i < evenCount && !hit; i++) {
        size_t at = static_cast<size_t>(8 * i);
        hit = alphaAt(pixelsA, at) >= alphaTolerance && alphaAt(pixelsB, at) >= alphaTolerance;
    }
    if (!hit) {
        for (int64_t i = 0; i < n / 2 && !hit; i++) {
            size_t at = static_cast<size_t>(8 * i + 4);
            hit = alphaAt(pixelsA, at) >= alphaTolerance && alphaAt(pixelsB, at) >= alphaTolerance;
        }
    }

    // Only rotated copies belong to the pool. Without rotation testA and testB are the sprites'
    // own framePixels and must not be handed over.
    if (considerRotation) {
        PixBitmapDataPool::put(testA);
        PixBitmapDataPool::put(testB);
    }
    return hit;
}

bool PixCollision::pixelPerfectPointCheck(int pointX, int pointY, const std::shared_ptr<PixSprite>& target,
                                          int alphaTolerance) {
    if (!PixMath::pointInCoordinates(pointX, pointY, std::floor(target->x), std::floor(target->y),
                                     PixNumber::toInt(target->get_width()),
                                     PixNumber::toInt(target->get_height())))
        return false;
    // In tile mode the frame is drawn here before it is sampled; otherwise framePixels is used as
    // it stands.
    if (PixG::renderTile) target->drawFrame();
    if (!target->framePixels) return false;
    PixColor pixel = target->framePixels->getPixel32(PixNumber::floorInt(pointX - target->x),
                                                     PixNumber::floorInt(pointY - target->y));
    int alpha = pixel.get_alpha();
    // A pixel alpha of 200 on a sprite with alpha 0.5 is compared as 100.
    if (PixG::renderTile) alpha = PixNumber::toInt(alpha * target->alpha);
    return alpha >= alphaTolerance;
}

std::shared_ptr<PixTypedGroup<PixTileblock>> PixCollision::createCameraWall(
    const std::shared_ptr<PixCamera>& camera, bool placeOutside, int thickness, bool adjustWorldBounds) {
    const double x = camera->x;
    const double y = camera->y;
    const int w = camera->width;
    const int h = camera->height;
    const int t = thickness;
    auto floorInt = [](double v) { return PixNumber::floorInt(v); };

    std::shared_ptr<PixTileblock> left, right, top, bottom;
    if (placeOutside) {
        left = make<PixTileblock>(floorInt(x - t), floorInt(y + t), t, h - 2 * t);
        right = make<PixTileblock>(floorInt(x + w), floorInt(y + t), t, h - 2 * t);
        top = make<PixTileblock>(floorInt(x - t), floorInt(y - t), w + 2 * t, t);
        bottom = make<PixTileblock>(floorInt(x - t), floorInt(y + h), w + 2 * t, t);
        // The bounds grow by the wall thickness on each side: a 640x480 camera with t = 10 gives
        // 660x500. Null world bounds are left alone.
        if (adjustWorldBounds && PixG::worldBounds)
            PixG::worldBounds->set(x - t, y - t, w + 2 * t, h + 2 * t);
    } else {
        // The top and bottom blocks take the full width, and the side blocks are shortened by t at
        // both ends so corners do not overlap. For h = 480 and t = 10 the sides run from y + 10 to
        // y + 470, where the bottom block begins.
        left = make<PixTileblock>(floorInt(x), floorInt(y + t), t, h - 2 * t);
        right = make<PixTileblock>(floorInt(x + w - t), floorInt(y + t), t, h - 2 * t);
        top = make<PixTileblock>(floorInt(x), floorInt(y), w, t);
        bottom = make<PixTileblock>(floorInt(x), floorInt(y + h - t), w, t);
        if (adjustWorldBounds && PixG::worldBounds) PixG::worldBounds->set(x, y, w, h);
    }

    auto walls = make<PixTypedGroup<PixTileblock>>();
    walls->add(left);
    walls->add(right);
    walls->add(top);
    walls->add(bottom);
    return walls;
}
