/*
 * Draws a BitmapData through the session, its position first rounded to whole pixels where
 * snapping applies; without a BitmapData nothing is drawn.
 */
#include "displaykit/bitmap/Bitmap.h"

#include <cmath>

#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/render/RenderSession.h"

namespace displaykit {

Bitmap::Bitmap(std::shared_ptr<BitmapData> bitmapData, PixelSnapping snapping, bool smoothing_)
    : smoothing(smoothing_), pixelSnapping(snapping), bitmapData_(std::move(bitmapData)) {}
Bitmap::~Bitmap() = default;

void Bitmap::renderContent(RenderSession& session) {
    if (!bitmapData_ || bitmapData_->get_width() == 0 || bitmapData_->get_height() == 0) return;
    // AUTO snaps only while the matrix does not scale, rotate or skew; ALWAYS snaps regardless.
    if (pixelSnapping == PixelSnapping::ALWAYS ||
        (pixelSnapping == PixelSnapping::AUTO && session.matrix.b == 0 && session.matrix.c == 0 &&
         session.matrix.a == 1 && session.matrix.d == 1)) {
        // Nearest whole pixel, halves going up: 2.5 becomes 3, -2.5 becomes -2. The session's own
        // matrix is changed, not a copy.
        session.matrix.tx = std::floor(session.matrix.tx + 0.5);
        session.matrix.ty = std::floor(session.matrix.ty + 0.5);
    }
    session.drawBitmap(*bitmapData_, nullptr, smoothing);
}

Rectangle Bitmap::contentBounds() const {
    if (!bitmapData_) return Rectangle();
    return Rectangle(0, 0, bitmapData_->get_width(), bitmapData_->get_height());
}

}  // namespace displaykit
