// Bitmap helpers that work on the display kit's BitmapData through copies:
// re-laying a tile sheet with spaces and extruded borders between its frames,
// so that neighbouring frames do not bleed into each other when drawn scaled.
// A class of statics.
#pragma once
#include <memory>

namespace displaykit {
class BitmapData;
}
class PixPoint;
class PixRect;

class PixBitmapDataUtil {
public:
    PixBitmapDataUtil() = delete;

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

    // In a bitmap laid out as such a grid, fills each frame's border from the
    // frame's edge columns and rows, in place (corners take the corner pixel).
    static std::shared_ptr<displaykit::BitmapData> copyBorderPixels(
        const std::shared_ptr<displaykit::BitmapData>& bitmap, int frameWidth, int frameHeight, int spaceX,
        int spaceY, int borderX, int borderY, int horizontalFrames, int verticalFrames);
};
