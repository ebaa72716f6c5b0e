/*
 * Renders a linear gradient by filling a rectangle and drawing it into a bitmap, then offers the
 * result as a bitmap, a colour list, a sprite or an overlay. All of these go through
 * createGradientBitmapData, which takes its matrix, alphas and ratios from createGradientMatrix.
 * With a chunk size above 1 the gradient is drawn at a reduced height and stretched back, which
 * gives horizontal bands. The overlays build a temporary source, blend it into the destination and
 * then release it.
 */
#include "PixGradient.h"

#include <algorithm>
#include <cmath>

#include "PixError.h"
#include "PixFrame.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/graphics/GradientStyle.h"
#include "displaykit/graphics/Graphics.h"
#include "displaykit/display/Shape.h"

using displaykit::BitmapData;

GradientFillInfo PixGradient::createGradientMatrix(uint32_t width, uint32_t height,
                                                   const std::vector<PixColor>& colors, uint32_t chunkSize,
                                                   int rotation) {
    GradientFillInfo info;
    // The box matches the reduced drawing, not the final bitmap: height 100 with chunk size 4
    // gives a box 25 high. Rotation comes in degrees and is converted to radians, so 90 becomes
    // about 1.571. A chunk size of 0 must be replaced before this call, as
    // createGradientBitmapData does.
    info.matrix.createGradientBox(width, static_cast<double>(height) / chunkSize, rotation * M_PI / 180, 0,
                                  0);
    for (PixColor color : colors) info.alpha.push_back(color.get_alpha() / 255.0);
    info.ratio.push_back(0);
    if (colors.size() > 2) {
        // Inner colours are spaced evenly between 0 and 255: four colours give a spread of 85 and
        // ratios 0, 85, 170, 255.
        int spread = PixNumber::toInt(255.0 / (static_cast<double>(colors.size()) - 1));
        for (size_t i = 1; i + 1 < colors.size(); i++) info.ratio.push_back(spread * static_cast<int>(i));
    }
    // The last ratio is set outright rather than multiplied up, so a fraction lost in the integer
    // spread cannot keep the gradient from ending at 255.
    info.ratio.push_back(255);
    return info;
}

std::shared_ptr<BitmapData> PixGradient::createGradientBitmapData(uint32_t width, uint32_t height,
                                                                  const std::vector<PixColor>& colors,
                                                                  uint32_t chunkSize, int rotation,
                                                                  bool interpolate) {
    // A zero size is raised to 1, so the callers get at least one pixel; createGradientArray with
    // height 0 still returns one colour.
    if (width == 0) width = 1;
    if (height == 0) height = 1;
    // A chunk size of 0 would divide by zero; it draws as unbanded.
    if (chunkSize == 0) chunkSize = 1;
    GradientFillInfo info = createGradientMatrix(width, height, colors, chunkSize, rotation);

    displaykit::Shape shape;
    std::vector<uint32_t> rgb;
    // The integers keep their alpha bits, but opacity is passed separately through info.alpha.
    for (PixColor color : colors) rgb.push_back(color);
    std::vector<double> ratios(info.ratio.begin(), info.ratio.end());
    // The interpolate flag picks the space in which colours are mixed, RGB or linear RGB; false
    // does not turn mixing off.
    shape.get_graphics().beginGradientFill(
        displaykit::GradientType::LINEAR, rgb, info.alpha, ratios, &info.matrix,
        displaykit::SpreadMethod::PAD,
        interpolate ? displaykit::InterpolationMethod::RGB : displaykit::InterpolationMethod::LINEAR_RGB, 0);
    shape.get_graphics().drawRect(0, 0, width, static_cast<double>(height) / chunkSize);

    auto data = std::make_shared<BitmapData>(static_cast<int>(width), static_cast<int>(height), true, 0);
    if (chunkSize == 1) {
        data->draw(shape);
    } else {
        // The banded path draws into a short bitmap first: height 100 with chunk size 4 gives 25
        // rows, and a vertical scale of 4 brings them back to 100.
        auto temp = std::make_shared<BitmapData>(
            static_cast<int>(width), PixNumber::toInt(static_cast<double>(height) / chunkSize), true, 0);
        displaykit::Bitmap bitmap(temp, displaykit::PixelSnapping::AUTO, false);
        temp->draw(shape);
        bitmap.set_scaleY(chunkSize);
        // The stretch reaches draw as a matrix built from the bitmap's scale, so set_scaleY has to
        // come before this.
        displaykit::Matrix matrix;
        matrix.scale(bitmap.get_scaleX(), bitmap.get_scaleY());
        data->draw(bitmap, &matrix, nullptr, std::nullopt, nullptr, false);
    }
    return data;
}

std::vector<PixColor> PixGradient::createGradientArray(uint32_t width, uint32_t height,
                                                       const std::vector<PixColor>& colors,
                                                       uint32_t chunkSize, int rotation, bool interpolate) {
    auto data = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
    std::vector<PixColor> result;
    // Samples column 0 only, one colour per row from the top, so a change of colour along x does
    // not show in the result.
    for (int y = 0; y < data->get_height(); y++) result.push_back(data->getPixel32(0, y));
    return result;
}

std::shared_ptr<PixSprite> PixGradient::createGradientPixSprite(uint32_t width, uint32_t height,
                                                                const std::vector<PixColor>& colors,
                                                                uint32_t chunkSize, int rotation,
                                                                bool interpolate) {
    auto data = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
    auto sprite = make<PixSprite>();
    sprite->set_pixels(data);
    return sprite;
}

std::shared_ptr<BitmapData> PixGradient::overlayGradientOnBitmapData(const std::shared_ptr<BitmapData>& dest,
                                                                     uint32_t width, uint32_t height,
                                                                     const std::vector<PixColor>& colors,
                                                                     int destX, int destY, uint32_t chunkSize,
                                                                     int rotation, bool interpolate) {
    // The gradient is built at the clamped size, so it is squeezed rather than cut: height 300 on
    // a bitmap 200 high still runs through all its colours in 200 rows. The clamp ignores destX
    // and destY, so an offset can still push part of the source past the edge.
    width = std::min<uint32_t>(width, static_cast<uint32_t>(dest->get_width()));
    height = std::min<uint32_t>(height, static_cast<uint32_t>(dest->get_height()));
    auto source = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
    dest->copyPixels(*source, displaykit::Rectangle(0, 0, source->get_width(), source->get_height()),
                     displaykit::Point(destX, destY), nullptr, nullptr, true);
    // The source is private to this call and can be freed once copied; dest is changed in place
    // and returned as the same object.
    source->dispose();
    return dest;
}

std::shared_ptr<PixSprite> PixGradient::overlayGradientOnPixSprite(const std::shared_ptr<PixSprite>& dest,
                                                                   uint32_t width, uint32_t height,
                                                                   const std::vector<PixColor>& colors,
                                                                   int destX, int destY, uint32_t chunkSize,
                                                                   int rotation, bool interpolate) {
    int destWidth = PixNumber::toInt(dest->get_width());
    int destHeight = PixNumber::toInt(dest->get_height());
    // Negative sizes become 0 before the unsigned cast; otherwise -1 would turn into 4294967295
    // and the limit would have no effect.
    width = std::min<uint32_t>(width, static_cast<uint32_t>(std::max(destWidth, 0)));
    height = std::min<uint32_t>(height, static_cast<uint32_t>(std::max(destHeight, 0)));
    auto source = createGradientPixSprite(width, height, colors, chunkSize, rotation, interpolate);
    // The stamp of an unrotated, unscaled brush: its pixels blended into dest's
    // graphic at (destX, destY) of dest's current frame.
    auto target = dest->get_pixels();
    auto brush = source->get_pixels();
    // Checked before any pixel is copied, so a failed call leaves dest's graphic as it was.
    if (!target || !brush) throw PixError("Cannot stamp to or from a PixSprite with no graphics.");
    {
        // The offset is counted from the current frame's corner within the graphic: a frame at x
        // 32 with destX 5 is written from x 37. Without a frame it counts from the graphic's own
        // corner.
        double frameX = dest->frame && dest->frame->frame ? dest->frame->frame->x : 0;
        double frameY = dest->frame && dest->frame->frame ? dest->frame->frame->y : 0;
        target->copyPixels(*brush, brush->get_rect(), displaykit::Point(frameX + destX, frameY + destY),
                           nullptr, nullptr, true);
        dest->dirty = true;
    }
    // Destroyed only after the copy, because brush was obtained from this sprite.
    source->destroy();
    return dest;
}
