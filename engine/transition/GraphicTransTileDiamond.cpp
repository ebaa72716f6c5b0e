/*
 * Draws a sheet of centred diamonds that grow from frame to frame, by a per-pixel test.
 */
#include "GraphicTransTileDiamond.h"

#include <cmath>

#include "TransitionTileSheet.h"

GraphicTransTileDiamond::GraphicTransTileDiamond(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(transition_tiles::SHEET_WIDTH, transition_tiles::TILE, transparent, fillColor) {
    transition_tiles::paint(*this, inFrame);
}

const PixBitmapClass& GraphicTransTileDiamond::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicTransTileDiamond>("pix.addons.transition.GraphicTransTileDiamond");
    return cls;
}

// Frame 1 allows a distance of 1, the four centre pixels; frame 16 allows 31, which takes in the
// corners.
bool GraphicTransTileDiamond::inFrame(int k, int x, int y) {
    return k > 0 && std::abs(x - 15.5) + std::abs(y - 15.5) <= 2 * k - 1;
}
