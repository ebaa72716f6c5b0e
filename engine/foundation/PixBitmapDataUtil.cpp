/*
 * Reads and writes bitmaps pixel by pixel, or moves whole frames, columns and rows with
 * copyPixels. The blending and comparing loops pass each channel through a small arithmetic
 * helper. The tile sheet code first spreads the frames out and then hands the new sheet to
 * copyBorderPixels, which works out the frame positions again with the same formula, so the two
 * must change together. Some functions alter the bitmap they are given and others return a new
 * one; the only state kept between calls is the scratch matrix.
 */
#include "PixBitmapDataUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "PixMatrix.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "displaykit/bitmap/BitmapData.h"

using displaykit::BitmapData;

// Clips first, then blends pixel by pixel straight into dest. The caller's rectangle and point are
// changed by the clipping, so pass copies if the original values are needed later.
void PixBitmapDataUtil::merge(const std::shared_ptr<BitmapData>& source, displaykit::Rectangle& sourceRect,
                              const std::shared_ptr<BitmapData>& dest, displaykit::Point& destPoint,
                              int redMultiplier, int greenMultiplier, int blueMultiplier,
                              int alphaMultiplier) {
    const double sourceWidth = source->get_width();
    const double sourceHeight = source->get_height();
    const double destWidth = dest->get_width();
    const double destHeight = dest->get_height();
    // Leaves early when the rectangle lies wholly outside the source or the point is past the
    // right or bottom edge of dest; nothing has been changed at this stage.
    if (destPoint.x >= destWidth || destPoint.y >= destHeight || sourceRect.x >= sourceWidth ||
        sourceRect.y >= sourceHeight || sourceRect.x + sourceRect.width <= 0 ||
        sourceRect.y + sourceRect.height <= 0)
        return;

    // A cut on the left or top moves the rectangle's start, its size and the destination point
    // together, so each remaining source pixel still lands where it would have. For x -2, width 5
    // and destination x -3, the first cut gives 0, 3 and -1, the second 1, 2 and 0: source columns
    // 1 and 2 go to columns 0 and 1.
    while (sourceRect.x + sourceRect.width > sourceWidth || sourceRect.y + sourceRect.height > sourceHeight ||
           sourceRect.x < 0 || sourceRect.y < 0 || destPoint.x < 0 || destPoint.y < 0) {
        if (sourceRect.x + sourceRect.width > sourceWidth) sourceRect.width = sourceWidth - sourceRect.x;
        if (sourceRect.y + sourceRect.height > sourceHeight) sourceRect.height = sourceHeight - sourceRect.y;
        if (sourceRect.x < 0) {
            destPoint.x -= sourceRect.x;
            sourceRect.width += sourceRect.x;
            sourceRect.x = 0;
        }
        if (sourceRect.y < 0) {
            destPoint.y -= sourceRect.y;
            sourceRect.height += sourceRect.y;
            sourceRect.y = 0;
        }
        // Tested again because the cuts above may have pushed the point beyond dest.
        if (destPoint.x >= destWidth || destPoint.y >= destHeight) return;
        if (destPoint.x < 0) {
            sourceRect.x -= destPoint.x;
            sourceRect.width += destPoint.x;
            destPoint.x = 0;
        }
        if (destPoint.y < 0) {
            sourceRect.y -= destPoint.y;
            sourceRect.height += destPoint.y;
            destPoint.y = 0;
        }
    }
    // Clipping can use up the whole rectangle: a width of 5 at destination x -10 ends as -5.
    if (sourceRect.width <= 0 || sourceRect.height <= 0) return;

    const int startX = PixNumber::roundInt(sourceRect.x);
    const int startY = PixNumber::roundInt(sourceRect.y);
    const int width = PixNumber::roundInt(sourceRect.width);
    const int height = PixNumber::roundInt(sourceRect.height);
    const int destX = PixNumber::roundInt(destPoint.x);
    const int destY = PixNumber::roundInt(destPoint.y);
    for (int i = 0; i < width; i++) {
        for (int j = 0; j < height; j++) {
            const int dx = destX + i;
            const int dy = destY + j;
            // The clipping above does not trim the rectangle at the right and bottom edges of
            // dest, so pixels that fall beyond them are skipped here.
            if (dx < 0 || dy < 0 || dx >= dest->get_width() || dy >= dest->get_height()) continue;
            PixColor s = source->getPixel32(startX + i, startY + j);
            PixColor d = dest->getPixel32(dx, dy);
            PixColor result =
                PixColor::fromRGB(mergeColorComponent(s.get_red(), d.get_red(), redMultiplier),
                                  mergeColorComponent(s.get_green(), d.get_green(), greenMultiplier),
                                  mergeColorComponent(s.get_blue(), d.get_blue(), blueMultiplier),
                                  mergeColorComponent(s.get_alpha(), d.get_alpha(), alphaMultiplier));
            dest->setPixel32(dx, dy, result);
        }
    }
}

// A weighted mean of the two values: source 200, dest 100 and multiplier 64 give (12800 + 19200) /
// 256 = 125. Multipliers from 0 to 256 keep the result between the two inputs.
int PixBitmapDataUtil::mergeColorComponent(int source, int dest, int multiplier) {
    // In 64 bits, so large multipliers cannot overflow before the division.
    int64_t sum = static_cast<int64_t>(source) * multiplier + static_cast<int64_t>(dest) * (256 - multiplier);
    return PixNumber::toInt(static_cast<double>(sum) / 256);
}

PixBitmapDataUtil::CompareResult PixBitmapDataUtil::compare(const std::shared_ptr<BitmapData>& bitmap1,
                                                            const std::shared_ptr<BitmapData>& bitmap2) {
    // Compares the pointers, so one bitmap passed twice is answered without reading a pixel.
    if (bitmap1 == bitmap2) return 0;
    const int width = bitmap1->get_width();
    const int height = bitmap1->get_height();
    // Width is tested first, so bitmaps that differ in both dimensions give -3.
    if (width != bitmap2->get_width()) return -3;
    if (height != bitmap2->get_height()) return -4;

    // Starts fully transparent, and equal pixels are never written, which is how they stay
    // transparent in the result.
    auto diff = std::make_shared<BitmapData>(width, height, true, 0);
    bool different = false;
    for (int x = 0; x < width; x++) {
        for (int y = 0; y < height; y++) {
            PixColor p1 = bitmap1->getPixel32(x, y);
            PixColor p2 = bitmap2->getPixel32(x, y);
            if (p1 == p2) continue;
            different = true;
            // The mask drops alpha. When colour and alpha both differ, only the colour difference
            // is recorded and the pixel is opaque.
            if ((static_cast<uint32_t>(p1) & 0xFFFFFF) != (static_cast<uint32_t>(p2) & 0xFFFFFF)) {
                diff->setPixel32(x, y,
                                 PixColor::fromRGB(getDiff(p1.get_red(), p2.get_red()),
                                                   getDiff(p1.get_green(), p2.get_green()),
                                                   getDiff(p1.get_blue(), p2.get_blue()), 255));
            } else {
                // Alpha must differ here, so the stored difference is never 0 and the pixel cannot
                // be mistaken for an equal one.
                diff->setPixel32(x, y,
                                 PixColor::fromRGB(255, 255, 255, getDiff(p1.get_alpha(), p2.get_alpha())));
            }
        }
    }
    if (!different) return 0;
    return diff;
}

// Wraps around so that two channel values always give 0 to 255: 10 against 20 gives 246, and 20
// against 10 gives 10.
int PixBitmapDataUtil::getDiff(int value1, int value2) {
    int diff = value1 - value2;
    return diff >= 0 ? diff : diff + 256;
}

double PixBitmapDataUtil::getMemorySize(const std::shared_ptr<BitmapData>& bitmapData) {
    // In floating point: the byte count of a large bitmap passes 2^31.
    return static_cast<double>(bitmapData->get_width()) * bitmapData->get_height() * 4;
}

std::optional<std::vector<std::shared_ptr<PixPoint>>> PixBitmapDataUtil::replaceColor(
    const std::shared_ptr<BitmapData>& bitmapData, PixColor color, PixColor newColor, bool fetchPositions,
    const std::shared_ptr<PixRect>& rect) {
    int startX = 0;
    int startY = 0;
    int columns = bitmapData->get_width();
    int rows = bitmapData->get_height();
    if (rect) {
        startX = PixNumber::toInt(rect->x);
        startY = PixNumber::toInt(rect->y);
        columns = std::min(PixNumber::toInt(rect->width), bitmapData->get_width());
        rows = std::min(PixNumber::toInt(rect->height), bitmapData->get_height());
    }
    std::vector<std::shared_ptr<PixPoint>> positions;
    bool changed = false;
    for (int y = startY; y < startY + rows; y++) {
        if (y < 0 || y >= bitmapData->get_height()) continue;
        for (int x = startX; x < startX + columns; x++) {
            // A rectangle may reach past the bitmap: x 8 and width 5 on a bitmap 10 wide visits 8
            // to 12 and skips 10 to 12.
            if (x < 0 || x >= bitmapData->get_width()) continue;
            // The whole value is compared, alpha included, so a pixel of the same RGB but another
            // alpha stays as it is.
            if (bitmapData->getPixel32(x, y) != static_cast<uint32_t>(color)) continue;
            bitmapData->setPixel32(x, y, newColor);
            changed = true;
            if (fetchPositions) positions.push_back(PixPoint::get(x, y));
        }
    }
    // With fetchPositions an empty list means that nothing matched; without it an empty list means
    // that something changed. Callers must read the result according to the flag they passed.
    if (!fetchPositions && !changed) return std::nullopt;
    return positions;
}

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

    // Spaces lie only between frames, but each frame has a border on both sides: a region 64 wide
    // with frames of 16, spacing 2 and border 1 gives 64 + 3 * 2 + 2 * 4 * 1 = 78. A leftover
    // strip still counts in the region's width and stays empty in the result.
    int width = PixNumber::toInt(area->width + (columns - 1) * spaceX + 2 * columns * borderX);
    int height = PixNumber::toInt(area->height + (rows - 1) * spaceY + 2 * rows * borderY);
    auto result = std::make_shared<BitmapData>(width, height, true, 0);

    displaykit::Rectangle frameRect(0, 0, frameWidth, frameHeight);
    displaykit::Point point;
    for (int i = 0; i < columns; i++) {
        for (int j = 0; j < rows; j++) {
            // Source frames lie edge to edge, while target frames step by frame, spacing and two
            // borders, starting one border in. With the same numbers, frame 1 is read at x 16 and
            // written at 1 * 20 + 1 = 21.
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
        // The left edge of the frame itself, inside its border; this must match the position used
        // in addSpacesAndBorders.
        int x = i * (frameWidth + 2 * borderX + spaceX) + borderX;
        column.x = x;
        for (int j = 0; j < borderX; j++) {
            // Works outwards from the frame, so the column being copied is never overwritten. For
            // a frame of 16 at x 21 with border 1, column 21 is copied to 20, and below column 36
            // to 37.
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
    // The point still holds the x of the last column copied, which would shift every row sideways.
    point.x = 0;
    point.y = 0;
    for (int i = 0; i < verticalFrames; i++) {
        int y = i * (frameHeight + 2 * borderY + spaceY) + borderY;
        // The row already contains the side borders filled above, which is what fills the corners.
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

PixMatrix PixBitmapDataUtil::matrix;

std::shared_ptr<displaykit::BitmapData> PixBitmapDataUtil::generateRotations(
    const std::shared_ptr<displaykit::BitmapData>& brush, int frames, bool antiAliasing, bool autoBuffer) {
    const int brushWidth = brush->get_width();
    const int brushHeight = brush->get_height();
    int max = std::max(brushWidth, brushHeight);
    // A square turned by 45 degrees is about 1.42 times as wide as its side, so 1.5 leaves room
    // for every angle; without the buffer, turned corners can reach past their cell.
    if (autoBuffer) max = PixNumber::toInt(max * 1.5);
    const int rows = PixNumber::toInt(std::sqrt(static_cast<double>(frames)));
    // Rounded up so that the grid holds at least the frames asked for: 10 frames give 3 rows and 4
    // columns, hence 12 cells, with the last two at 360 and 396 degrees.
    const int columns = PixNumber::toInt(std::ceil(static_cast<double>(frames) / rows));
    const double angleStep = 360.0 / frames;
    auto result = std::make_shared<displaykit::BitmapData>(max * columns, max * rows, true, 0);
    const int halfBrushWidth = PixNumber::toInt(brushWidth * 0.5);
    const int halfBrushHeight = PixNumber::toInt(brushHeight * 0.5);
    const int midpoint = PixNumber::toInt(max * 0.5);
    double angle = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // The matrix still holds the previous cell's transform. The order matters: the brush's
            // centre goes to the origin, the turn happens about it, and only then is the brush
            // moved to the middle of its cell. With cells of 20, column 1 in row 0 is centred at
            // (30, 10).
            matrix.identity();
            matrix.translate(-halfBrushWidth, -halfBrushHeight);
            matrix.rotate(angle * M_PI / 180);
            matrix.translate(max * column + midpoint, midpoint + max * row);
            // The matrix is already built, so this step affects only the next cell, and the first
            // one shows the brush unturned.
            angle += angleStep;
            result->draw(*brush, &matrix, nullptr, std::nullopt, nullptr, antiAliasing);
        }
    }
    return result;
}
