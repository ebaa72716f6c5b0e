// Linear colour gradients through the display kit's vector gradient fill: as a
// fill description, a bitmap, a sprite, a column of colours, or drawn over an
// existing bitmap or sprite. A class of statics. The gradient is drawn
// height / chunkSize rows tall and stretched by chunkSize, so it shows in
// bands of chunkSize rows; rotation is in degrees (90: top to bottom).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "PixColor.h"
#include "displaykit/geom/Matrix.h"

namespace displaykit {
class BitmapData;
}
class PixSprite;

// The fill description of a gradient: its box, one alpha per colour and the
// position (0–255) of each colour along the gradient.
struct GradientFillInfo {
    displaykit::Matrix matrix;
    std::vector<double> alpha;
    std::vector<int> ratio;
};

class PixGradient {
public:
    PixGradient() = delete;

    static GradientFillInfo createGradientMatrix(uint32_t width, uint32_t height,
                                                 const std::vector<PixColor>& colors, uint32_t chunkSize = 1,
                                                 int rotation = 90);
    // The colours of the gradient bitmap's leftmost column, top first.
    static std::vector<PixColor> createGradientArray(uint32_t width, uint32_t height,
                                                     const std::vector<PixColor>& colors,
                                                     uint32_t chunkSize = 1, int rotation = 90,
                                                     bool interpolate = true);
    static std::shared_ptr<PixSprite> createGradientPixSprite(uint32_t width, uint32_t height,
                                                              const std::vector<PixColor>& colors,
                                                              uint32_t chunkSize = 1, int rotation = 90,
                                                              bool interpolate = true);
    // A new transparent bitmap (the caller's); a side of 0 becomes 1.
    static std::shared_ptr<displaykit::BitmapData> createGradientBitmapData(
        uint32_t width, uint32_t height, const std::vector<PixColor>& colors, uint32_t chunkSize = 1,
        int rotation = 90, bool interpolate = true);
    // Blends a gradient (no larger than dest) over dest's pixels at (destX, destY).
    static std::shared_ptr<PixSprite> overlayGradientOnPixSprite(const std::shared_ptr<PixSprite>& dest,
                                                                 uint32_t width, uint32_t height,
                                                                 const std::vector<PixColor>& colors,
                                                                 int destX = 0, int destY = 0,
                                                                 uint32_t chunkSize = 1, int rotation = 90,
                                                                 bool interpolate = true);
    static std::shared_ptr<displaykit::BitmapData> overlayGradientOnBitmapData(
        const std::shared_ptr<displaykit::BitmapData>& dest, uint32_t width, uint32_t height,
        const std::vector<PixColor>& colors, int destX = 0, int destY = 0, uint32_t chunkSize = 1,
        int rotation = 90, bool interpolate = true);
};
