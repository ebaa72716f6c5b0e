// Bitmap helpers that work on the display kit's BitmapData pixel by pixel or
// through copies: blending one bitmap into another with per-channel weights,
// comparing two bitmaps, estimating memory use, replacing one colour,
// re-laying a tile sheet with spaces and extruded borders between its frames,
// so that neighbouring frames do not bleed into each other when drawn scaled;
// and drawing a sheet of rotated copies of an image. A class of statics.
#pragma once
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "PixColor.h"
#include "PixMatrix.h"

namespace displaykit {
class BitmapData;
class Point;
class Rectangle;
}  // namespace displaykit
class PixPoint;
class PixRect;

class PixBitmapDataUtil {
public:
    PixBitmapDataUtil() = delete;

    // Scratch space of generateRotations, reset to the identity before each use.
    static PixMatrix matrix;

    // Blends the source rectangle into dest at destPoint, each channel weighted
    // by its multiplier out of 256 (256 copies the source, 0 keeps dest). The
    // rectangle and point are clipped in place to both bitmaps.
    static void merge(const std::shared_ptr<displaykit::BitmapData>& sourceBitmapData,
                      displaykit::Rectangle& sourceRect,
                      const std::shared_ptr<displaykit::BitmapData>& destBitmapData,
                      displaykit::Point& destPoint, int redMultiplier, int greenMultiplier,
                      int blueMultiplier, int alphaMultiplier);
    static int mergeColorComponent(int source, int dest, int multiplier);

    // 0 for the same bitmap or equal pixels, -3 for different widths, -4 for
    // different heights; otherwise a new bitmap of the differences (opaque with
    // the RGB differences where the colours differ, white with the alpha
    // difference where only alpha differs, transparent where equal).
    using CompareResult = std::variant<int, std::shared_ptr<displaykit::BitmapData>>;
    static CompareResult compare(const std::shared_ptr<displaykit::BitmapData>& bitmap1,
                                 const std::shared_ptr<displaykit::BitmapData>& bitmap2);
    // value1 - value2, plus 256 when negative.
    static int getDiff(int value1, int value2);
    // Bytes the pixels take, width * height * 4.
    static double getMemorySize(const std::shared_ptr<displaykit::BitmapData>& bitmapData);

    // Replaces every pixel of exactly `color` (inside rect, when given) with
    // newColor, row by row. With fetchPositions, the changed positions (pooled
    // points, the caller's); without, an empty list when something changed and
    // nullopt when nothing matched.
    static std::optional<std::vector<std::shared_ptr<PixPoint>>> replaceColor(
        const std::shared_ptr<displaykit::BitmapData>& bitmapData, PixColor color, PixColor newColor,
        bool fetchPositions = false, const std::shared_ptr<PixRect>& rect = nullptr);

    // The region (the whole bitmap when null) taken as a grid of frames of
    // frameSize (the region's size when null) lying edge to edge, laid out again
    // in a new transparent bitmap with the spacing between neighbouring frames
    // and a border of that many pixels around each frame, filled from the
    // frame's own edge pixels. Whole frames only: a leftover strip at the right
    // or bottom of the region is not copied.
    static std::shared_ptr<displaykit::BitmapData> addSpacesAndBorders(
        const std::shared_ptr<displaykit::BitmapData>& bitmap,
        const std::shared_ptr<PixPoint>& frameSize = nullptr,
        const std::shared_ptr<PixPoint>& spacing = nullptr, const std::shared_ptr<PixPoint>& border = nullptr,
        const std::shared_ptr<PixRect>& region = nullptr);

    // A new transparent sheet of square cells (side: the brush's larger side,
    // times 1.5 with autoBuffer) in trunc(sqrt(frames)) rows, in reading order,
    // cell k holding the brush turned by k * 360 / frames degrees about its
    // centre. Every cell of the grid is drawn, past 360 degrees if need be.
    // frames must be 1 or more. Not reentrant (one scratch matrix).
    static std::shared_ptr<displaykit::BitmapData> generateRotations(
        const std::shared_ptr<displaykit::BitmapData>& brush, int frames = 16, bool antiAliasing = false,
        bool autoBuffer = false);

    // In a bitmap laid out as such a grid, fills each frame's border from the
    // frame's edge columns and rows, in place (corners take the corner pixel).
    static std::shared_ptr<displaykit::BitmapData> copyBorderPixels(
        const std::shared_ptr<displaykit::BitmapData>& bitmap, int frameWidth, int frameHeight, int spaceX,
        int spaceY, int borderX, int borderY, int horizontalFrames, int verticalFrames);
};
