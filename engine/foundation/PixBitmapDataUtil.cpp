#include "PixBitmapDataUtil.h"

#include <cmath>

#include "PixMatrix.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "displaykit/BitmapData.h"

using displaykit::BitmapData;

std::shared_ptr<BitmapData> PixBitmapDataUtil::addSpacesAndBorders(const std::shared_ptr<BitmapData>& bitmap,
                                                                   const std::shared_ptr<PixPoint>& frameSize,
                                                                   const std::shared_ptr<PixPoint>& spacing,
                                                                   const std::shared_ptr<PixPoint>& border,
                                                                   const std::shared_ptr<PixRect>& region) {
    std::shared_ptr<PixRect> area =
        region ? region : PixRect::get(0, 0, bitmap->get_width(), bitmap->get_height());

    int frameWidth = PixNumber::toInt(area->width);
    int frameHeight = PixNumber::toInt(area->height);
    if (frameSize) {
        frameWidth = PixNumber::toInt(frameSize->x);
        frameHeight = PixNumber::toInt(frameSize->y);
    }
    // A frame size of 0 leaves no frame to lay out (and must not divide by zero).
    int columns = frameWidth > 0 ? PixNumber::toInt(area->width / frameWidth) : 0;
    int rows = frameHeight > 0 ? PixNumber::toInt(area->height / frameHeight) : 0;
    int spaceX = spacing ? PixNumber::toInt(spacing->x) : 0;
    int spaceY = spacing ? PixNumber::toInt(spacing->y) : 0;
    int borderX = border ? PixNumber::toInt(border->x) : 0;
    int borderY = border ? PixNumber::toInt(border->y) : 0;

    int width = PixNumber::toInt(area->width + (columns - 1) * spaceX + 2 * columns * borderX);
    int height = PixNumber::toInt(area->height + (rows - 1) * spaceY + 2 * rows * borderY);
    auto result = std::make_shared<BitmapData>(width, height, true, 0);

    displaykit::Rectangle frameRect(0, 0, frameWidth, frameHeight);
    displaykit::Point point;
    for (int i = 0; i < columns; i++) {
        for (int j = 0; j < rows; j++) {
            frameRect.x = area->x + i * frameWidth;
            frameRect.y = area->y + j * frameHeight;
            point.x = i * (frameWidth + spaceX + 2 * borderX) + borderX;
            point.y = j * (frameHeight + spaceY + 2 * borderY) + borderY;
            result->copyPixels(*bitmap, frameRect, point);
        }
    }
    return copyBorderPixels(result, frameWidth, frameHeight, spaceX, spaceY, borderX, borderY, columns, rows);
}

std::shared_ptr<BitmapData> PixBitmapDataUtil::copyBorderPixels(const std::shared_ptr<BitmapData>& bitmap,
                                                                int frameWidth, int frameHeight, int spaceX,
                                                                int spaceY, int borderX, int borderY,
                                                                int horizontalFrames, int verticalFrames) {
    // Columns first, each as tall as the bitmap; then rows spanning its whole
    // width, so that the corners take the frames' corner pixels.
    displaykit::Rectangle column(0, 0, 1, bitmap->get_height());
    displaykit::Point point;
    for (int i = 0; i < horizontalFrames; i++) {
        int x = i * (frameWidth + 2 * borderX + spaceX) + borderX;
        column.x = x;
        for (int j = 0; j < borderX; j++) {
            point.x = x - j - 1;
            bitmap->copyPixels(*bitmap, column, point);
        }
        x += frameWidth - 1;
        column.x = x;
        for (int j = 0; j < borderX; j++) {
            point.x = x + j + 1;
            bitmap->copyPixels(*bitmap, column, point);
        }
    }

    displaykit::Rectangle row(0, 0, bitmap->get_width(), 1);
    point.x = 0;
    point.y = 0;
    for (int i = 0; i < verticalFrames; i++) {
        int y = i * (frameHeight + 2 * borderY + spaceY) + borderY;
        row.y = y;
        for (int j = 0; j < borderY; j++) {
            point.y = y - j - 1;
            bitmap->copyPixels(*bitmap, row, point);
        }
        y += frameHeight - 1;
        row.y = y;
        for (int j = 0; j < borderY; j++) {
            point.y = y + j + 1;
            bitmap->copyPixels(*bitmap, row, point);
        }
    }
    return bitmap;
}

namespace {
PixMatrix& rotationMatrix() {
    static PixMatrix m;
    return m;
}
}  // namespace

std::shared_ptr<displaykit::BitmapData> PixBitmapDataUtil::generateRotations(
    const std::shared_ptr<displaykit::BitmapData>& brush, int frames, bool antiAliasing, bool autoBuffer) {
    const int brushWidth = brush->get_width();
    const int brushHeight = brush->get_height();
    int max = std::max(brushWidth, brushHeight);
    if (autoBuffer) max = PixNumber::toInt(max * 1.5);
    const int rows = PixNumber::toInt(std::sqrt(static_cast<double>(frames)));
    const int columns = PixNumber::toInt(std::ceil(static_cast<double>(frames) / rows));
    const double angleStep = 360.0 / frames;
    auto result = std::make_shared<displaykit::BitmapData>(max * columns, max * rows, true, 0);
    const int halfBrushWidth = PixNumber::toInt(brushWidth * 0.5);
    const int halfBrushHeight = PixNumber::toInt(brushHeight * 0.5);
    const int midpoint = PixNumber::toInt(max * 0.5);
    double angle = 0;
    auto& matrix = rotationMatrix();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            matrix.identity();
            matrix.translate(-halfBrushWidth, -halfBrushHeight);
            matrix.rotate(angle * M_PI / 180);
            matrix.translate(max * column + midpoint, midpoint + max * row);
            angle += angleStep;
            result->draw(*brush, &matrix, nullptr, std::nullopt, nullptr, antiAliasing);
        }
    }
    return result;
}
