#include "GraphicTransTileCircle.h"

#include <cmath>

#include "TransitionTileSheet.h"

GraphicTransTileCircle::GraphicTransTileCircle(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(transition_tiles::SHEET_WIDTH, transition_tiles::TILE, transparent, fillColor) {
    transition_tiles::paint(*this, inFrame);
}

const PixBitmapClass& GraphicTransTileCircle::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicTransTileCircle>("pix.addons.transition.GraphicTransTileCircle");
    return cls;
}

namespace {
// The squared radius of each frame's disc, measured from the frame's centre
// (15.5, 15.5); frame 0 is empty.
constexpr double kRadiusSquared[transition_tiles::FRAMES] = {-1,    0.5,   6.5,   20.5,  44.5,  78.5,
                                                             116.5, 168.0, 228.5, 254.5, 288.5, 320.5,
                                                             350.5, 396.5, 422.5, 450.5, 480.5};
}  // namespace

bool GraphicTransTileCircle::inFrame(int k, int x, int y) {
    double dx = x - 15.5, dy = y - 15.5;
    double d2 = dx * dx + dy * dy;
    if (d2 <= kRadiusSquared[k]) return true;
    // Frame 7's outline takes two of the eight pixels at its edge, opposite each other.
    return k == 7 && ((x == 12 && y == 3) || (x == 19 && y == 28));
}
