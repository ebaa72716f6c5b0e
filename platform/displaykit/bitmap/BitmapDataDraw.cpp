// BitmapData.draw: display objects and bitmaps drawn on the CPU through the
// software render session.
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/display/DisplayObject.h"
#include "displaykit/render/SoftwareRenderSession.h"

namespace displaykit {

void BitmapData::draw(const DisplayObject& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      std::optional<BlendMode> blendMode, const Rectangle* clipRect, bool) {
    if (disposed_ || width_ <= 0 || height_ <= 0) return;
    SoftwareRenderSession session(*this, clipRect);
    // Drawing does not change the source; the session's walk takes it as mutable.
    session.drawRoot(const_cast<DisplayObject&>(source), matrix ? *matrix : Matrix(),
                     colorTransform ? *colorTransform : ColorTransform(),
                     blendMode.value_or(BlendMode::NORMAL));
}

void BitmapData::draw(const BitmapData& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      std::optional<BlendMode> blendMode, const Rectangle* clipRect, bool smoothing) {
    if (disposed_ || width_ <= 0 || height_ <= 0 || source.disposed()) return;
    SoftwareRenderSession session(*this, clipRect);
    session.matrix = matrix ? *matrix : Matrix();
    session.colorTransform = colorTransform ? *colorTransform : ColorTransform();
    session.blendMode = blendMode.value_or(BlendMode::NORMAL);
    if (&source == this) {
        // Drawing a bitmap into itself reads a copy of it.
        auto copy = source.clone();
        session.drawBitmap(*copy, nullptr, smoothing);
    } else {
        session.drawBitmap(source, nullptr, smoothing);
    }
}

}  // namespace displaykit
