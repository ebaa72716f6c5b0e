// The sprite's drawing side: whether it is on a camera's screen, placing its
// current frame on each camera by a plain copy or a full matrix, and the
// pixel operations (stamping, colour replacement, point tests).
#include <algorithm>
#include <cmath>

#include "PixBitmapDataUtil.h"
#include "PixCamera.h"
#include "PixError.h"
#include "PixFrame.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMatrix.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/geom/ColorTransform.h"
#include "displaykit/geom/Point.h"
#include "displaykit/geom/Rectangle.h"

// Bakes a stale frame once, ahead of the loop, so every camera is served from the same pixels. A
// sprite with alpha 0 or an empty frame returns before that, leaving dirty set for a later draw.
void PixSprite::draw() {
    checkEmptyFrame();
    if (alpha == 0 || !_frame || _frame->type == PixFrame::EMPTY) return;
    if (dirty) calcFrame(useFramePixels);

    const std::shared_ptr<CameraList>& list = camerasForDraw();
    if (!list) return;
    for (size_t i = 0; i < list->size(); i++) {
        const CameraPtr& camera = (*list)[i];
        if (!camera || !camera->visible || !camera->exists) continue;
        if (!isOnScreen(camera)) continue;
        // isOnScreen has just left its own test corner in _point, so the position is worked out
        // again here. Both draw paths take it from _point and may change it, which is why it can't
        // be computed once for all cameras.
        getScreenPosition(_point, camera)->subtractPoint(offset);
        if (isSimpleRender(camera))
            drawSimple(camera);
        else
            drawComplex(camera);
    }
}

// _point is the sprite's own scratch point, a plain point: its coordinates are
// written here directly, as its setters would.
bool PixSprite::isOnScreen(const CameraPtr& camera) {
    // Leaves the corner it tested in _point, so callers must not expect a position there to
    // survive the call.
    PixCamera& view = camera ? *camera : *PixG::camera;
    const PixPoint& scroll = *view.scroll;
    const double minX = x - offset->x - scrollFactor->x * scroll.x;
    const double minY = y - offset->y - scrollFactor->y * scroll.y;
    const PixPoint& scaled = *scale;
    // At scale 1 and without a turn the frame's own rectangle is exact. Baked rotations count as
    // unturned whatever angle says, because the frame already shows the rotation.
    if ((angle == 0 || bakedRotationAngle > 0) && scaled.x == 1 && scaled.y == 1) {
        _point->x = minX;
        _point->y = minY;
        return view.containsPoint(_point, frameWidth, frameHeight);
    }
    // The half size serves when the origin is centred. Otherwise the farther edge counts: with
    // frameWidth 100 and origin x 20 the distances are 20 and 80, so radiusX becomes 80.
    double radiusX = _halfSize->x;
    double radiusY = _halfSize->y;
    if (origin->x != radiusX) radiusX = std::max(std::abs(origin->x), std::abs(frameWidth - origin->x));
    if (origin->y != radiusY) radiusY = std::max(std::abs(origin->y), std::abs(frameHeight - origin->y));
    radiusX *= std::abs(scaled.x);
    radiusY *= std::abs(scaled.y);
    // The factor is the square root of 2, so the square around the origin holds the frame at any
    // angle. With radii 30 and 40 a corner lies 50 away at most, and the radius comes to about
    // 56.6.
    const double radius = std::max(radiusX, radiusY) * 1.41421356237;
    _point->x = minX + origin->x - radius;
    _point->y = minY + origin->y - radius;
    return view.containsPoint(_point, 2 * radius, 2 * radius);
}

bool PixSprite::isSimpleRender(const CameraPtr& camera) {
    if (PixG::renderTile) return false;
    return isSimpleRenderBlit(camera);
}

bool PixSprite::isSimpleRenderBlit(const CameraPtr& camera) {
    // The blend test asks whether a mode is set at all, so any set mode, whichever it is, rules
    // out the plain copy.
    bool result = (angle == 0 || bakedRotationAngle > 0) && scale->x == 1 && scale->y == 1 && !blend;
    if (camera)
        result = result && isPixelPerfectRender(camera);
    else
        result = result && pixelPerfectRender.value_or(false);
    return result;
}

void PixSprite::drawSimple(const CameraPtr& camera) {
    // floor rounds down, not towards zero: -0.5 becomes -1, so a sprite crossing the screen's left
    // or top edge keeps moving in even steps.
    if (isPixelPerfectRender(camera)) _point->floor();
    _flashPoint->setTo(_point->x, _point->y);
    camera->copyPixels(_frame, framePixels, _flashRect.get(), *_flashPoint, colorTransform.get(), blend,
                       antialiasing);
}

// Expects _point to hold the screen position minus offset, and moves it by the origin on the way,
// so it must be set again before another call.
void PixSprite::drawComplex(const CameraPtr& camera) {
    const bool doFlipX = checkFlipX(), doFlipY = checkFlipY();
    if (bakedRotationAngle <= 0 && _angleChanged) updateTrig();
    const bool turned = bakedRotationAngle <= 0 && angle != 0;
    const PixFrame& f = *_frame;
    const PixPoint& scaled = *scale;
    const PixPoint& pivot = *origin;
    PixPoint& at = *_point;
    // True when the frame's own matrix would only move it. Blit pixels are baked with their flips
    // already; in tile rendering the wanted flips must match those stored in the frame, and its
    // tileMatrix must neither scale nor turn.
    const bool plainFrame =
        PixG::renderBlit || (doFlipX == f.flipX && doFlipY == f.flipY &&
                             (!f.tileMatrix || ((*f.tileMatrix)[0] == 1 && (*f.tileMatrix)[1] == 0 &&
                                                (*f.tileMatrix)[2] == 0 && (*f.tileMatrix)[3] == 1)));
    if (!turned && scaled.x == 1 && scaled.y == 1 && plainFrame) {
        // Moved only: the steps of the full matrix below on the translation
        // alone, in the same order (a scale by 1 leaves every bit as it is).
        double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        if (!PixG::renderBlit && f.tileMatrix) {
            const auto& m = *f.tileMatrix;
            a = m[0], b = m[1], c = m[2], d = m[3], tx = m[4], ty = m[5];
        }
        // The pivot is taken off and added back although the two cancel. Floating-point sums round
        // at each step, so dropping the pair could land on the other side of a whole pixel, and
        // floor would turn that into a one-pixel jump between this path and the full one.
        tx += -pivot.x;
        ty += -pivot.y;
        at.x = at.x + pivot.x;
        at.y = at.y + pivot.y;
        tx += at.x;
        ty += at.y;
        if (isPixelPerfectRender(camera)) {
            tx = std::floor(tx);
            ty = std::floor(ty);
        }
        _matrix->setTo(a, b, c, d, tx, ty);
        camera->drawPixels(_frame, framePixels, *_matrix, colorTransform.get(), blend, antialiasing, shader);
        return;
    }
    // The order matters: the origin goes to (0, 0) first, so scaling and turning happen around it.
    // With origin (16, 16), scale 2 and position (100, 50), the frame's corner goes to (-16, -16),
    // then (-32, -32), then (84, 34), while the origin lands on (116, 66) at any scale or angle.
    _frame->prepareMatrix(*_matrix, 0, doFlipX, doFlipY);
    _matrix->translate(-pivot.x, -pivot.y);
    _matrix->scale(scaled.x, scaled.y);
    if (bakedRotationAngle <= 0) {
        updateTrig();
        if (angle != 0) _matrix->rotateWithTrig(_cosAngle, _sinAngle);
    }
    at.x = at.x + pivot.x;
    at.y = at.y + pivot.y;
    _matrix->translate(at.x, at.y);
    // Only the translation is rounded; the scaled and turned part of the matrix stays exact.
    if (isPixelPerfectRender(camera)) {
        _matrix->tx = std::floor(_matrix->tx);
        _matrix->ty = std::floor(_matrix->ty);
    }
    camera->drawPixels(_frame, framePixels, *_matrix, colorTransform.get(), blend, antialiasing, shader);
}

void PixSprite::stamp(const Ptr& brush, int X, int Y) {
    // Brings the brush's framePixels up to date before they are read as the source below.
    brush->drawFrame();
    if (!graphic || !brush->graphic) throw PixError("Cannot stamp to or from a PixSprite with no graphics.");
    BitmapPtr source = brush->framePixels;
    BitmapPtr target = graphic->bitmap;
    if (!source || !target) throw PixError("Cannot stamp to or from a PixSprite with no graphics.");

    if (isSimpleRenderBlit(nullptr)) {
        // X and Y count from the current frame, so its place in the sheet is added: with the frame
        // at (64, 0), a stamp at (5, 3) lands on (69, 3) of the graphic.
        _flashPoint->setTo(X + frame->frame->x, Y + frame->frame->y);
        _flashRect2->width = source->get_width();
        _flashRect2->height = source->get_height();
        target->copyPixels(*source, *_flashRect2, *_flashPoint, nullptr, nullptr, true);
        // _flashRect2 was only borrowed as the source rectangle; it goes back to the graphic's
        // size, which it is expected to hold between calls.
        _flashRect2->width = target->get_width();
        _flashRect2->height = target->get_height();
    } else {
        _matrix->identity();
        // Same order as in drawComplex, around the brush's origin, with the angle turned from
        // degrees to radians.
        _matrix->translate(-brush->origin->x, -brush->origin->y);
        _matrix->scale(brush->scale->x, brush->scale->y);
        if (brush->angle != 0) _matrix->rotate(brush->angle * M_PI / 180);
        _matrix->translate(X + frame->frame->x + brush->origin->x, Y + frame->frame->y + brush->origin->y);
        target->draw(*source, _matrix.get(), nullptr, brush->blend, nullptr, brush->antialiasing);
    }

    // In blit rendering framePixels is a copy made before the stamp; without a new bake this
    // sprite would go on showing the old pixels.
    if (PixG::renderBlit) {
        dirty = true;
        calcFrame();
    }
}

std::optional<std::vector<PixObject::PointPtr>> PixSprite::replaceColor(PixColor Color, PixColor NewColor,
                                                                        bool fetchPositions) {
    if (!graphic || !graphic->bitmap) return std::nullopt;
    auto positions = PixBitmapDataUtil::replaceColor(graphic->bitmap, Color, NewColor, fetchPositions);
    // Only marks the bake stale; the next draw that gets past its early returns makes it anew.
    if (positions) dirty = true;
    return positions;
}

bool PixSprite::pixelsOverlapPoint(PointPtr point, int mask, CameraPtr camera) {
    if (!camera) camera = PixG::camera;
    getScreenPosition(_point, camera)->subtractPoint(offset);
    // Turns the world point into frame pixels: with scroll x 100, world x 130 and the sprite at
    // screen x 25, the column is 5.
    _flashPoint->x = point->x - camera->scroll->x - _point->x;
    _flashPoint->y = point->y - camera->scroll->y - _point->y;
    point->putWeak();
    // The frame's pixels are 0 to frameWidth - 1 across and 0 to frameHeight - 1 down.
    if (_flashPoint->x < 0 || _flashPoint->x >= frameWidth || _flashPoint->y < 0 ||
        _flashPoint->y >= frameHeight)
        return false;
    // Fetched only after the bounds test, so a point off the frame costs no bake.
    BitmapPtr pixels = updateFramePixels();
    if (!pixels) return false;
    // Both values are at least 0 here, so the cast rounds down: 5.9 reads column 5.
    const int px = static_cast<int>(_flashPoint->x);
    const int py = static_cast<int>(_flashPoint->y);
    // A baked bitmap smaller than the frame has nothing to read there.
    if (px >= pixels->get_width() || py >= pixels->get_height()) return false;
    const uint32_t argb = pixels->getPixel32(px, py);
    // While the colour transform is in use the baked pixels already carry the
    // sprite's alpha; it is not applied a second time.
    const double pixelAlpha = (argb >> 24) & 0xFF;
    // A pixel alpha of 200 at sprite alpha 0.5 gives 100, which reaches a mask of 100 but not 101.
    // The default mask of 255 needs a fully opaque result.
    return (useColorTransform ? pixelAlpha : pixelAlpha * alpha) >= mask;
}
