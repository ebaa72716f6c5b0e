/*
 * Paints a square grey picture whose shade depends on x + y alone, so each diagonal has one level.
 * The constructor asks level for every pixel, and level interpolates in a small table of knots.
 */
#include "GraphicDiagonalGradient.h"

#include <cmath>
#include <iterator>

namespace {
// Knots must stay in rising order of diagonal, because level stops at the first one not below its
// argument.
struct Knot {
    int diagonal;
    int level;
};
// The fall from white to black, point-symmetric about (127, 128) within a
// level: each pair 127 - d, 127 + d adds up to 255 to 257.
constexpr Knot kFall[] = {{84, 255},  {88, 250},  {90, 246},  {94, 237},  {96, 232}, {100, 221}, {106, 203},
                          {112, 182}, {120, 154}, {127, 128}, {134, 102}, {142, 73}, {148, 53},  {154, 35},
                          {158, 24},  {160, 19},  {164, 10},  {166, 6},   {170, 0}};
}  // namespace

int GraphicDiagonalGradient::level(int diagonal) {
    if (diagonal <= kFall[0].diagonal) return 255;
    for (size_t i = 1; i < std::size(kFall); i++) {
        const Knot& b = kFall[i];
        if (diagonal > b.diagonal) continue;
        const Knot& a = kFall[i - 1];
        // Diagonal 86 lies halfway between 84 (255) and 88 (250): 252.5 plus 0.5, floored, gives
        // 253.
        double t = static_cast<double>(diagonal - a.diagonal) / (b.diagonal - a.diagonal);
        return static_cast<int>(std::floor(a.level + (b.level - a.level) * t + 0.5));
    }
    return 0;
}

GraphicDiagonalGradient::GraphicDiagonalGradient(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(SIZE, SIZE, transparent, fillColor) {
    uint32_t* pixels = mutablePixels();
    for (int y = 0; y < SIZE; y++) {
        for (int x = 0; x < SIZE; x++) {
            uint32_t v = static_cast<uint32_t>(level(x + y));
            // Every pixel is written opaque, so the fill colour given to the base never shows.
            pixels[y * SIZE + x] = 0xFF000000u | (v << 16) | (v << 8) | v;
        }
    }
    markChanged();
}

const PixBitmapClass& GraphicDiagonalGradient::bitmapClass() {
    static const PixBitmapClass cls = PixBitmapClass::of<GraphicDiagonalGradient>(
        "pix.addons.transition._TransitionFade.GraphicDiagonalGradient");
    return cls;
}
