/*
 * Forwards each read and write to the display object and keeps no values of its own. Getters
 * return copies, so a changed matrix takes effect only once set again. The object is not owned and
 * must outlive the handle.
 */
#include "displaykit/display/Transform.h"

#include "displaykit/display/DisplayObject.h"

namespace displaykit {

Matrix Transform::get_matrix() const { return object_->localMatrix(); }
void Transform::set_matrix(const Matrix& m) { object_->setLocalMatrix(m); }
ColorTransform Transform::get_colorTransform() const { return object_->colorTransform(); }
void Transform::set_colorTransform(const ColorTransform& ct) { object_->setColorTransform(ct); }
Matrix Transform::get_concatenatedMatrix() const { return object_->concatenatedMatrix(); }
ColorTransform Transform::get_concatenatedColorTransform() const {
    return object_->concatenatedColorTransform();
}
Rectangle Transform::get_pixelBounds() const { return object_->getBounds(nullptr); }

}  // namespace displaykit
