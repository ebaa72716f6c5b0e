// The tile transition's built-in square sheet: 17 frames of 32 × 32 in a row,
// in frame k a centred square of side 2k.
// Drawn in code; like every embedded bitmap class it ignores the size it is given.
#pragma once
#include <cstdint>

#include "PixBitmapClass.h"
#include "displaykit/bitmap/BitmapData.h"

class GraphicTransTileSquare : public displaykit::BitmapData {
public:
    static constexpr const char* resourceName =
        "__ASSET__:bitmap_pix_addons_transition_GraphicTransTileSquare";

    GraphicTransTileSquare(int width = 0, int height = 0, bool transparent = true,
                           uint32_t fillColor = 0xFFFFFFFF);

    // Whether pixel (x, y) of frame k (0 to 16) is set.
    static bool inFrame(int k, int x, int y);

    static const PixBitmapClass& bitmapClass();
};
