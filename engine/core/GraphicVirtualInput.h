// The engine's built-in virtual-pad picture, drawn in code: five lettered
// buttons (a, b, c, x, y), four arrow buttons (up, down, left, right), the
// stick's base ring and its thumb, laid out as VirtualInputData lists them.
// Like every embedded bitmap class it ignores the size it is given.
#pragma once
#include <cstdint>

#include "PixBitmapClass.h"
#include "displaykit/bitmap/BitmapData.h"

class GraphicVirtualInput : public displaykit::BitmapData {
public:
    static constexpr int WIDTH = 400;
    static constexpr int HEIGHT = 184;

    GraphicVirtualInput(int width = 0, int height = 0, bool transparent = true,
                        uint32_t fillColor = 0xFFFFFFFF);

    // "pix.system.GraphicVirtualInput".
    static const PixBitmapClass& bitmapClass();
};
