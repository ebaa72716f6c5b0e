// Drawing helpers for sprites: vector shapes (lines, curves, rectangles,
// rounded rectangles, circles, ellipses, triangles, polygons) rendered into a
// sprite's bitmap through one shared off-screen vector sprite, filling a
// bitmap with a colour, masking a bitmap's alpha with another image, keeping
// sprites inside or wrapping them around the game area, laying objects out in
// rows or columns, and alpha fades through the tween manager. A class of
// statics; drawing shares one vector sprite, so it is not reentrant.
//
// Custom shapes use the same path: beginDraw, draw on *flashGfx, endDraw.
// A sprite's bitmap is the bitmap of its cached graphic, shared by every
// sprite showing that graphic; drawing into it changes them all.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PixCallback.h"
#include "PixColor.h"
#include "PixGraphicSource.h"
#include "PixTween.h"
#include "displaykit/display/BlendMode.h"
#include "displaykit/geom/ColorTransform.h"
#include "displaykit/geom/Matrix.h"
#include "displaykit/geom/Rectangle.h"

class PixFlicker;
class PixObject;
class PixPoint;
class PixSprite;
namespace displaykit {
class Graphics;
class Sprite;
}  // namespace displaykit

// A line style; operations write their defaults into missing fields, so a
// record passed once comes back completed. The colour's top byte is the alpha.
struct StrokeStyle {
    std::optional<double> thickness;
    std::optional<PixColor> color;
    std::optional<bool> pixelHinting;
    std::optional<std::string> scaleMode;
    std::optional<std::string> capsStyle;
    std::optional<std::string> jointStyle;
    std::optional<double> miterLimit;
};

// How the vector sprite is rendered into the target bitmap.
struct RenderStyle {
    std::optional<displaykit::Matrix> matrix;
    std::optional<displaykit::ColorTransform> colorTransform;
    std::optional<displaykit::BlendMode> blendMode;
    std::optional<displaykit::Rectangle> clipRect;
    std::optional<bool> smoothing;
};

class PixSpriteUtil {
public:
    PixSpriteUtil() = delete;

    using SpritePtr = std::shared_ptr<PixSprite>;
    using LineStylePtr = std::shared_ptr<StrokeStyle>;
    using DrawStylePtr = std::shared_ptr<RenderStyle>;
    using PositionFunction = std::function<void(const std::shared_ptr<PixObject>&, double, double)>;

    // The shared vector sprite (never on the display list) and its graphics;
    // replacing them redirects all drawing.
    static std::shared_ptr<displaykit::Sprite> flashGfxSprite;
    static displaykit::Graphics* flashGfx;

    // Coordinates are in the sprite's bitmap; each returns the sprite. A
    // sprite without a graphic is returned untouched.
    static SpritePtr drawLine(const SpritePtr& sprite, double startX, double startY, double endX, double endY,
                              LineStylePtr lineStyle = nullptr, const DrawStylePtr& drawStyle = nullptr);
    static SpritePtr drawCurve(const SpritePtr& sprite, double startX, double startY, double controlX,
                               double controlY, double endX, double endY,
                               PixColor fillColor = PixColor::TRANSPARENT, LineStylePtr lineStyle = nullptr,
                               const DrawStylePtr& drawStyle = nullptr);
    static SpritePtr drawRect(const SpritePtr& sprite, double x, double y, double width, double height,
                              PixColor fillColor = PixColor::WHITE, const LineStylePtr& lineStyle = nullptr,
                              const DrawStylePtr& drawStyle = nullptr);
    static SpritePtr drawRoundRect(const SpritePtr& sprite, double x, double y, double width, double height,
                                   double ellipseWidth, double ellipseHeight,
                                   PixColor fillColor = PixColor::WHITE,
                                   const LineStylePtr& lineStyle = nullptr,
                                   const DrawStylePtr& drawStyle = nullptr);
    // x or y of -1: the frame's centre; a radius below 1: half the frame's smaller side.
    static SpritePtr drawCircle(const SpritePtr& sprite, double x = -1, double y = -1, double radius = -1,
                                PixColor fillColor = PixColor::WHITE, const LineStylePtr& lineStyle = nullptr,
                                const DrawStylePtr& drawStyle = nullptr);
    static SpritePtr drawEllipse(const SpritePtr& sprite, double x, double y, double width, double height,
                                 PixColor fillColor = PixColor::WHITE,
                                 const LineStylePtr& lineStyle = nullptr,
                                 const DrawStylePtr& drawStyle = nullptr);
    // An isosceles triangle with base and height `height`, apex at the top.
    static SpritePtr drawTriangle(const SpritePtr& sprite, double x, double y, double height,
                                  PixColor fillColor = PixColor::WHITE,
                                  const LineStylePtr& lineStyle = nullptr,
                                  const DrawStylePtr& drawStyle = nullptr);
    // The open path through the vertices in order (no closing segment); an
    // empty list draws nothing.
    static SpritePtr drawPolygon(const SpritePtr& sprite,
                                 const std::vector<std::shared_ptr<PixPoint>>& vertices,
                                 PixColor fillColor = PixColor::WHITE,
                                 const LineStylePtr& lineStyle = nullptr,
                                 const DrawStylePtr& drawStyle = nullptr);

    static void beginDraw(PixColor fillColor, const LineStylePtr& lineStyle = nullptr);
    static SpritePtr endDraw(const SpritePtr& sprite, const DrawStylePtr& drawStyle = nullptr);
    static SpritePtr updateSpriteGraphic(const SpritePtr& sprite, DrawStylePtr drawStyle = nullptr);
    // A missing colour draws black (and stays missing in the record).
    static void setLineStyle(const LineStylePtr& lineStyle);
    // Fills thickness 1 and colour white where missing, or makes such a record.
    static LineStylePtr getDefaultLineStyle(LineStylePtr lineStyle = nullptr);

    // Replaces every pixel of the sprite's bitmap with the colour.
    static SpritePtr fill(const SpritePtr& sprite, PixColor fillColor);
    // The output shows a copy of source with mask's alpha channel; null (and
    // output untouched) when either image cannot be resolved.
    static SpritePtr alphaMask(const SpritePtr& output, const PixGraphicSource& source,
                               const PixGraphicSource& mask);
    // The output shows a copy of the sprite's bitmap whose top-left hitbox-sized
    // area takes the mask sprite's alpha.
    static SpritePtr alphaMaskPixSprite(const SpritePtr& sprite, const SpritePtr& mask,
                                        const SpritePtr& output);

    // Wraps the sprite to the opposite edge of the game area once it leaves it.
    static SpritePtr screenWrap(const SpritePtr& sprite, bool left = true, bool right = true, bool top = true,
                                bool bottom = true);
    // Keeps the frame inside minX..maxX, minY..maxY (a maximum of 0 or less: the game size).
    static SpritePtr bound(const SpritePtr& sprite, double minX = 0, double maxX = 0, double minY = 0,
                           double maxY = 0);
    // Lays the objects out from (startX, startY) at the given spacings (an
    // absent spacing leaves that coordinate); with spaceFromBounds the spacing
    // is measured from the previous object's far edge. An empty list is left alone.
    static void space(const std::vector<std::shared_ptr<PixObject>>& objects, double startX, double startY,
                      std::optional<double> horizontalSpacing = std::nullopt,
                      std::optional<double> verticalSpacing = std::nullopt, bool spaceFromBounds = false,
                      const PositionFunction& position = nullptr);

    static SpritePtr fadeIn(const SpritePtr& sprite, double duration = 1, bool resetAlpha = false,
                            const TweenCallback& onComplete = nullptr);
    static SpritePtr fadeOut(const SpritePtr& sprite, double duration = 1,
                             const TweenCallback& onComplete = nullptr);
    static void alphaTween(const SpritePtr& sprite, double value);

    // The flicker effect's operations (PixFlicker), for callers that reach for
    // the sprite helpers first.
    using FlickerCallback = PixCallback<void(std::shared_ptr<PixFlicker>)>;
    static std::shared_ptr<PixFlicker> flicker(const std::shared_ptr<PixObject>& object, double duration = 1,
                                               double interval = 0.04, bool endVisibility = true,
                                               bool forceRestart = true,
                                               const FlickerCallback& completionCallback = nullptr,
                                               const FlickerCallback& progressCallback = nullptr);
    static bool isFlickering(const std::shared_ptr<PixObject>& object);
    static std::shared_ptr<PixObject> stopFlickering(const std::shared_ptr<PixObject>& object);

    static void initStatics();
    static void dropStatics();
};
