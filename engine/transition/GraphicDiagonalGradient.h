// The fade's built-in diagonal gradient: 128 × 128 grey levels set by x + y,
// white up to x + y = 84, black from 170 on, with an S-shaped fall between
// that passes level 128 at x + y = 127. Drawn in code; like every embedded
// bitmap class it ignores the size it is given.
#pragma once
#include <cstdint>

#include "PixBitmapClass.h"
#include "displaykit/bitmap/BitmapData.h"

class GraphicDiagonalGradient : public displaykit::BitmapData {
public:
    static constexpr const char* resourceName =
        "__ASSET__:bitmap_pix_addons_transition__TransitionFade_GraphicDiagonalGradient";
    static constexpr int SIZE = 128;

    GraphicDiagonalGradient(int width = 0, int height = 0, bool transparent = true,
                            uint32_t fillColor = 0xFFFFFFFF);

    // The grey level (0 to 255) of the diagonal x + y.
    static int level(int diagonal);

    static const PixBitmapClass& bitmapClass();
};
