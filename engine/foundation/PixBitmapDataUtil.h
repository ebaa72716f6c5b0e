// Bitmap helpers that work on the display kit's BitmapData through copies:
// re-laying a tile sheet with spaces and extruded borders between its frames,
// so that neighbouring frames do not bleed into each other when drawn scaled;
// and drawing a sheet of rotated copies of an image. A class of statics.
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
