// One drawing pass over a display list into some target. The walk visits
// visible objects in display order, keeps the concatenated matrix, colour
// transform and blend mode of the object being drawn, opens a clip for every
// scroll rectangle and lets each object draw its own content through the
// primitives of GraphicsTarget and `drawBitmap`, all in the object's local space.
#pragma once
#include <optional>

#include "displaykit/display/BlendMode.h"
#include "displaykit/geom/ColorTransform.h"
#include "displaykit/graphics/GraphicsTarget.h"
#include "displaykit/geom/Matrix.h"
#include "displaykit/geom/Rectangle.h"

namespace displaykit {

class BitmapData;
class DisplayObject;

class RenderSession : public GraphicsTarget {
public:
    ~RenderSession() override = default;

    // Local space of the object being drawn → target pixels.
    Matrix matrix;
    // Concatenated colour transform; its alpha multiplier is the concatenated alpha.
    ColorTransform colorTransform;
    // The nearest non-NORMAL blend mode of the object and its ancestors.
    BlendMode blendMode = BlendMode::NORMAL;

    // The bitmap (or its sourceRect) at the local origin, one unit per pixel.
    virtual void drawBitmap(const BitmapData& bitmap, const Rectangle* sourceRect, bool smoothing) = 0;
    // Restricts drawing to the local rectangle (through `matrix`) until the matching popClip.
    virtual void pushClip(const Rectangle& localRect) = 0;
    virtual void popClip() = 0;

    // Draws the object and its children under the given parent state. As the
    // root of a bitmap draw (asRoot) the object's own matrix, colour transform and
    // visibility are not applied.
    void renderObject(DisplayObject& object, const Matrix& parentMatrix, const ColorTransform& parentColor,
                      BlendMode parentBlend, bool asRoot = false);
};

}  // namespace displaykit
