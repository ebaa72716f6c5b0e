/*
 * Draws shapes into sprite bitmaps and offers masking, placement and fade helpers. Each shape
 * method follows one path: beginDraw clears the shared graphics and sets stroke and fill, the
 * method adds its outline, and endDraw closes the fill and has updateSpriteGraphic render the
 * vector sprite into the target's bitmap. That shared state means one shape must be finished
 * before the next begins, and initStatics must have run before any drawing. Filling and masking
 * work on bitmaps directly, and the placement helpers only move objects.
 */
#include "PixSpriteUtil.h"

#include <algorithm>

#include "PixAssets.h"
#include "PixClass.h"
#include "PixFlicker.h"
#include "PixG.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixSprite.h"
#include "PixStartup.h"
#include "TweenOptions.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/bitmap/BitmapDataChannel.h"
#include "displaykit/graphics/Graphics.h"
#include "displaykit/geom/Point.h"
#include "displaykit/display/Sprite.h"

using displaykit::BitmapData;
using SpritePtr = PixSpriteUtil::SpritePtr;

std::shared_ptr<displaykit::Sprite> PixSpriteUtil::flashGfxSprite;
// Points into flashGfxSprite without owning it. Shapes are recorded through this pointer but
// rendered from the sprite, so whoever replaces one must replace both.
displaykit::Graphics* PixSpriteUtil::flashGfx = nullptr;

void PixSpriteUtil::initStatics() {
    flashGfxSprite = std::make_shared<displaykit::Sprite>();
    flashGfx = &flashGfxSprite->get_graphics();
}

// The pointer is cleared before the sprite that owns its target is released.
void PixSpriteUtil::dropStatics() {
    flashGfx = nullptr;
    flashGfxSprite = nullptr;
}

PIX_STARTUP(PixStartup::FOUNDATION, 70, "PixSpriteUtil", PixSpriteUtil::initStatics,
            PixSpriteUtil::dropStatics)

namespace {
// Splits a colour into what the graphics calls take: 0x80FF0000 gives the RGB value 0xFF0000 and
// an alpha of 128 / 255, about 0.5.
uint32_t rgbOf(PixColor color) { return static_cast<uint32_t>(color) & 0xFFFFFF; }
double alphaOf(PixColor color) { return (static_cast<uint32_t>(color) >> 24) / 255.0; }
}  // namespace

void PixSpriteUtil::beginDraw(PixColor fillColor, const LineStylePtr& lineStyle) {
    // Without this the previous shape would be rendered again along with the new one.
    flashGfx->clear();
    if (lineStyle) setLineStyle(lineStyle);
    // Only a value of exactly 0 means no fill. A colour with a zero top byte but other bits set
    // still begins a fill, with alpha 0.
    if (static_cast<uint32_t>(fillColor) != 0) flashGfx->beginFill(rgbOf(fillColor), alphaOf(fillColor));
}

SpritePtr PixSpriteUtil::endDraw(const SpritePtr& sprite, const DrawStylePtr& drawStyle) {
    flashGfx->endFill();
    updateSpriteGraphic(sprite, drawStyle);
    return sprite;
}

SpritePtr PixSpriteUtil::updateSpriteGraphic(const SpritePtr& sprite, DrawStylePtr drawStyle) {
    // The new record stays local, since the pointer is passed by value. A record the caller did
    // pass gets its missing smoothing written as false.
    if (!drawStyle) drawStyle = std::make_shared<RenderStyle>();
    if (!drawStyle->smoothing) drawStyle->smoothing = false;
    if (auto pixels = sprite->get_pixels()) {
        // Unset optional fields are passed as null pointers, so the whole vector sprite is drawn
        // without a transform or clip unless the style asks for one.
        pixels->draw(*flashGfxSprite, drawStyle->matrix ? &*drawStyle->matrix : nullptr,
                     drawStyle->colorTransform ? &*drawStyle->colorTransform : nullptr, drawStyle->blendMode,
                     drawStyle->clipRect ? &*drawStyle->clipRect : nullptr, *drawStyle->smoothing);
    }
    sprite->dirty = true;
    return sprite;
}

// Thickness, pixel hinting and miter limit are written back into the caller's record when missing.
// The colour and the three text fields get their defaults for this call only.
void PixSpriteUtil::setLineStyle(const LineStylePtr& lineStyle) {
    if (!lineStyle) return;
    PixColor color = lineStyle->color.value_or(PixColor::BLACK);
    if (!lineStyle->thickness) lineStyle->thickness = 1;
    if (!lineStyle->pixelHinting) lineStyle->pixelHinting = false;
    if (!lineStyle->miterLimit) lineStyle->miterLimit = 3;
    flashGfx->lineStyle(*lineStyle->thickness, rgbOf(color), alphaOf(color), *lineStyle->pixelHinting,
                        lineStyle->scaleMode.value_or("normal"), lineStyle->capsStyle.value_or(""),
                        lineStyle->jointStyle.value_or(""), *lineStyle->miterLimit);
}

// Lines and curves go through here so that they have a stroke even when no style is given; the
// other shapes draw no outline for a null style. The white default is stored in the caller's
// record, so a record without a colour strokes black in drawRect, but white there once drawLine
// has used it.
PixSpriteUtil::LineStylePtr PixSpriteUtil::getDefaultLineStyle(LineStylePtr lineStyle) {
    if (!lineStyle) {
        lineStyle = std::make_shared<StrokeStyle>();
        lineStyle->thickness = 1;
        lineStyle->color = PixColor::WHITE;
        return lineStyle;
    }
    if (!lineStyle->thickness) lineStyle->thickness = 1;
    if (!lineStyle->color) lineStyle->color = PixColor::WHITE;
    return lineStyle;
}

SpritePtr PixSpriteUtil::drawLine(const SpritePtr& sprite, double startX, double startY, double endX,
                                  double endY, LineStylePtr lineStyle, const DrawStylePtr& drawStyle) {
    lineStyle = getDefaultLineStyle(lineStyle);
    // A line encloses no area, so only the stroke matters.
    beginDraw(PixColor::TRANSPARENT, lineStyle);
    flashGfx->moveTo(startX, startY);
    flashGfx->lineTo(endX, endY);
    return endDraw(sprite, drawStyle);
}

SpritePtr PixSpriteUtil::drawCurve(const SpritePtr& sprite, double startX, double startY, double controlX,
                                   double controlY, double endX, double endY, PixColor fillColor,
                                   LineStylePtr lineStyle, const DrawStylePtr& drawStyle) {
    lineStyle = getDefaultLineStyle(lineStyle);
    beginDraw(fillColor, lineStyle);
    flashGfx->moveTo(startX, startY);
    flashGfx->curveTo(controlX, controlY, endX, endY);
    return endDraw(sprite, drawStyle);
}

SpritePtr PixSpriteUtil::drawRect(const SpritePtr& sprite, double x, double y, double width, double height,
                                  PixColor fillColor, const LineStylePtr& lineStyle,
                                  const DrawStylePtr& drawStyle) {
    beginDraw(fillColor, lineStyle);
    flashGfx->drawRect(x, y, width, height);
    return endDraw(sprite, drawStyle);
}

SpritePtr PixSpriteUtil::drawRoundRect(const SpritePtr& sprite, double x, double y, double width,
                                       double height, double ellipseWidth, double ellipseHeight,
                                       PixColor fillColor, const LineStylePtr& lineStyle,
                                       const DrawStylePtr& drawStyle) {
    beginDraw(fillColor, lineStyle);
    flashGfx->drawRoundRect(x, y, width, height, ellipseWidth, ellipseHeight);
    return endDraw(sprite, drawStyle);
}

SpritePtr PixSpriteUtil::drawCircle(const SpritePtr& sprite, double x, double y, double radius,
                                    PixColor fillColor, const LineStylePtr& lineStyle,
                                    const DrawStylePtr& drawStyle) {
    // Each coordinate is checked by itself, so one may be given and the other centred. A centre at
    // exactly -1 cannot be asked for.
    if (x == -1 || y == -1) {
        auto midpoint = sprite->getGraphicMidpoint();
        // The midpoint includes the sprite's position, while drawing uses bitmap coordinates: a
        // sprite at x 100 with its midpoint at 116 gets x 16.
        if (x == -1) x = midpoint->x - sprite->x;
        if (y == -1) y = midpoint->y - sprite->y;
        midpoint->put();
    }
    // A 32 by 20 frame gives a radius of 10. Fractions below 1, such as 0.5, are replaced as well.
    if (radius < 1) radius = std::min(sprite->frameWidth, sprite->frameHeight) / 2.0;
    beginDraw(fillColor, lineStyle);
    flashGfx->drawCircle(x, y, radius);
    return endDraw(sprite, drawStyle);
}

SpritePtr PixSpriteUtil::drawEllipse(const SpritePtr& sprite, double x, double y, double width, double height,
                                     PixColor fillColor, const LineStylePtr& lineStyle,
                                     const DrawStylePtr& drawStyle) {
    beginDraw(fillColor, lineStyle);
    flashGfx->drawEllipse(x, y, width, height);
    return endDraw(sprite, drawStyle);
}

SpritePtr PixSpriteUtil::drawTriangle(const SpritePtr& sprite, double x, double y, double height,
                                      PixColor fillColor, const LineStylePtr& lineStyle,
                                      const DrawStylePtr& drawStyle) {
    beginDraw(fillColor, lineStyle);
    // For x 10, y 5 and height 20 the path runs from the apex (20, 5) to (30, 25), then (10, 25)
    // and back to the apex, so a stroke covers all three sides.
    flashGfx->moveTo(x + height / 2, y);
    flashGfx->lineTo(x + height, y + height);
    flashGfx->lineTo(x, y + height);
    flashGfx->lineTo(x + height / 2, y);
    return endDraw(sprite, drawStyle);
}

SpritePtr PixSpriteUtil::drawPolygon(const SpritePtr& sprite,
                                     const std::vector<std::shared_ptr<PixPoint>>& vertices,
                                     PixColor fillColor, const LineStylePtr& lineStyle,
                                     const DrawStylePtr& drawStyle) {
    // Leaves before beginDraw, so neither the shared graphics nor the sprite changes and
    // vertices[0] is not read from an empty list.
    if (vertices.empty()) return sprite;
    beginDraw(fillColor, lineStyle);
    flashGfx->moveTo(vertices[0]->x, vertices[0]->y);
    for (size_t i = 1; i < vertices.size(); i++) flashGfx->lineTo(vertices[i]->x, vertices[i]->y);
    return endDraw(sprite, drawStyle);
}

SpritePtr PixSpriteUtil::fill(const SpritePtr& sprite, PixColor fillColor) {
    auto pixels = sprite->get_pixels();
    if (!pixels) return sprite;
    pixels->fillRect(pixels->get_rect(), fillColor);
    // When both are the same bitmap, the fill has already changed the frame's pixels and there is
    // nothing to mark.
    if (pixels != sprite->framePixels) sprite->dirty = true;
    return sprite;
}

SpritePtr PixSpriteUtil::alphaMask(const SpritePtr& output, const PixGraphicSource& source,
                                   const PixGraphicSource& mask) {
    auto data = PixAssets::resolveBitmapData(source);
    auto maskData = PixAssets::resolveBitmapData(mask);
    if (!data || !maskData) return nullptr;
    // The mask is written into a clone, so the source bitmap, which others may be showing, keeps
    // its own alpha. The copied area has the size of the source, not of the mask.
    auto copy = data->clone();
    copy->copyChannel(*maskData, displaykit::Rectangle(0, 0, copy->get_width(), copy->get_height()),
                      displaykit::Point(0, 0), displaykit::BitmapDataChannel::ALPHA,
                      displaykit::BitmapDataChannel::ALPHA);
    output->set_pixels(copy);
    return output;
}

SpritePtr PixSpriteUtil::alphaMaskPixSprite(const SpritePtr& sprite, const SpritePtr& mask,
                                            const SpritePtr& output) {
    // Comes before the pixels are read and cloned below.
    sprite->drawFrame();
    auto pixels = sprite->get_pixels();
    auto maskPixels = mask->get_pixels();
    // Unlike alphaMask, a missing bitmap returns the output unchanged rather than null.
    if (!pixels || !maskPixels) return output;
    auto copy = pixels->clone();
    copy->copyChannel(*maskPixels, displaykit::Rectangle(0, 0, sprite->get_width(), sprite->get_height()),
                      displaykit::Point(0, 0), displaykit::BitmapDataChannel::ALPHA,
                      displaykit::BitmapDataChannel::ALPHA);
    output->set_pixels(copy);
    return output;
}

SpritePtr PixSpriteUtil::screenWrap(const SpritePtr& sprite, bool left, bool right, bool top, bool bottom) {
    // The two sides use different thresholds. A frame 40 wide wraps left once x is -20 or less,
    // with half of it past the edge, but wraps right only when x reaches the game width. The else
    // matters: a sprite just moved to x = width would otherwise meet the second test and go
    // straight to 0.
    if (left && sprite->x + sprite->frameWidth * 0.5 <= 0)
        sprite->set_x(PixG::width);
    else if (right && sprite->x >= PixG::width)
        sprite->set_x(0);
    if (top && sprite->y + sprite->frameHeight * 0.5 <= 0)
        sprite->set_y(PixG::height);
    else if (bottom && sprite->y >= PixG::height)
        sprite->set_y(0);
    return sprite;
}

SpritePtr PixSpriteUtil::bound(const SpritePtr& sprite, double minX, double maxX, double minY, double maxY) {
    if (maxX <= 0) maxX = PixG::width;
    if (maxY <= 0) maxY = PixG::height;
    // The maxima become limits for the top-left corner: with maxX 320 and a frame 32 wide, x stops
    // at 288.
    maxX -= sprite->frameWidth;
    maxY -= sprite->frameHeight;
    double lowerX = minX > sprite->x ? minX : sprite->x;
    // The maximum is applied last, so it wins when the frame does not fit: minX 0, maxX 20 and a
    // width of 32 put x at -12.
    sprite->set_x(lowerX > maxX ? maxX : lowerX);
    double lowerY = minY > sprite->y ? minY : sprite->y;
    sprite->set_y(lowerY > maxY ? maxY : lowerY);
    return sprite;
}

// Keeps a running position per axis and adds the previous size and the spacing for each object.
// With startX 10, spacing 5 and widths 20 and 30, three objects land at x 10, 35 and 70; without
// spaceFromBounds they land at 10, 15 and 20.
void PixSpriteUtil::space(const std::vector<std::shared_ptr<PixObject>>& objects, double startX,
                          double startY, std::optional<double> horizontalSpacing,
                          std::optional<double> verticalSpacing, bool spaceFromBounds,
                          const PositionFunction& position) {
    if (objects.empty()) return;
    const auto& first = objects[0];
    // Without a spacing on an axis, the first object keeps its own coordinate there and the start
    // value is not used.
    double runX = first->x;
    double prevWidth = 0;
    if (horizontalSpacing) {
        runX = startX;
        prevWidth = spaceFromBounds ? first->get_width() : 0;
    }
    double runY = first->y;
    double prevHeight = 0;
    if (verticalSpacing) {
        runY = startY;
        prevHeight = spaceFromBounds ? first->get_height() : 0;
    }
    auto place = [&position](const std::shared_ptr<PixObject>& object, double x, double y) {
        // A given position function replaces the setters entirely, so it has to move the object
        // itself.
        if (position) {
            position(object, x, y);
        } else {
            object->set_x(x);
            object->set_y(y);
        }
    };
    place(first, runX, runY);

    const size_t count = objects.size();
    for (size_t i = 1; i < count; i++) {
        const auto& object = objects[i];
        // Starts from the object's own coordinates, so an axis without a spacing hands back the
        // value it already had.
        double x = object->x;
        double y = object->y;
        if (horizontalSpacing) {
            runX = runX + prevWidth + *horizontalSpacing;
            x = runX;
        }
        if (verticalSpacing) {
            runY = runY + prevHeight + *verticalSpacing;
            y = runY;
        }
        place(object, x, y);
        // Sizes are read after placing, so a position function that resizes an object affects
        // where the next one goes.
        if (spaceFromBounds) {
            prevWidth = object->get_width();
            prevHeight = object->get_height();
        }
    }
}

SpritePtr PixSpriteUtil::fadeIn(const SpritePtr& sprite, double duration, bool resetAlpha,
                                const TweenCallback& onComplete) {
    // Must precede the tween, which takes its starting value from the current alpha. Without the
    // reset, a sprite at 0.4 goes from 0.4 to 1 over the full duration.
    if (resetAlpha) sprite->set_alpha(0);
    // The tween's callback holds the sprite weakly, so a running fade does not keep it alive; once
    // the sprite is gone, further values are dropped.
    std::weak_ptr<PixSprite> weak = sprite;
    PixTween::num(sprite->alpha, 1, duration, TweenOptions().onComplete(onComplete), [weak](double value) {
        if (auto s = weak.lock()) alphaTween(s, value);
    });
    return sprite;
}

SpritePtr PixSpriteUtil::fadeOut(const SpritePtr& sprite, double duration, const TweenCallback& onComplete) {
    std::weak_ptr<PixSprite> weak = sprite;
    // Starts from the current alpha, so a half-transparent sprite takes the full duration to go
    // from 0.5 to 0. Only alpha is changed here, and the call returns before the fade has run.
    PixTween::num(sprite->alpha, 0, duration, TweenOptions().onComplete(onComplete), [weak](double value) {
        if (auto s = weak.lock()) alphaTween(s, value);
    });
    return sprite;
}

// Both fades deliver their values here, and the setter is used rather than a write to the field.
void PixSpriteUtil::alphaTween(const SpritePtr& sprite, double value) { sprite->set_alpha(value); }

std::shared_ptr<PixFlicker> PixSpriteUtil::flicker(const std::shared_ptr<PixObject>& object, double duration,
                                                   double interval, bool endVisibility, bool forceRestart,
                                                   const FlickerCallback& completionCallback,
                                                   const FlickerCallback& progressCallback) {
    return PixFlicker::flicker(object, duration, interval, endVisibility, forceRestart, completionCallback,
                               progressCallback);
}

bool PixSpriteUtil::isFlickering(const std::shared_ptr<PixObject>& object) {
    return PixFlicker::isFlickering(object);
}

// Hands the object back whether or not it was flickering, so calls can be chained.
std::shared_ptr<PixObject> PixSpriteUtil::stopFlickering(const std::shared_ptr<PixObject>& object) {
    PixFlicker::stopFlickering(object);
    return object;
}
