// The `transform` of a display object: a handle that reads and writes its
// matrix and colour transform, and gives the concatenated values up to the stage.
#pragma once
#include "displaykit/geom/ColorTransform.h"
#include "displaykit/geom/Matrix.h"
#include "displaykit/geom/Rectangle.h"

namespace displaykit {

class DisplayObject;

class Transform {
public:
    explicit Transform(DisplayObject* object) : object_(object) {}

    Matrix get_matrix() const;
    // Sets x, y, scale and rotation from the matrix (skew is not kept).
    void set_matrix(const Matrix& m);
    ColorTransform get_colorTransform() const;
    // Its alpha multiplier becomes the object's alpha.
    void set_colorTransform(const ColorTransform& ct);
    Matrix get_concatenatedMatrix() const;
    ColorTransform get_concatenatedColorTransform() const;
    // The object's bounds on the stage.
    Rectangle get_pixelBounds() const;

private:
    DisplayObject* object_;
};

}  // namespace displaykit
