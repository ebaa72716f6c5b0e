/*
 * Draws a sheet of centred squares that grow from frame to frame, by a per-pixel test.
 */
#include "GraphicTransTileSquare.h"

#include <algorithm>
#include <cmath>

#include "TransitionTileSheet.h"

GraphicTransTileSquare::GraphicTransTileSquare(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(transition_tiles::SHEET_WIDTH, transition_tiles::TILE, transparent, fillColor) {
    transition_tiles::paint(*this, inFrame);
}

const PixBitmapClass& GraphicTransTileSquare::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicTransTileSquare>("pix.addons.transition.GraphicTransTileSquare");
    return cls;
}

// Frame 0 has the limit -0.5 and stays empty; frame 1 takes the four centre pixels, frame 16 all
// of them.
bool GraphicTransTileSquare::inFrame(int k, int x, int y) {
    return std::max(std::abs(x - 15.5), std::abs(y - 15.5)) <= k - 0.5;
}
