// The debugger's "CloseButton" icon, a 8 x 8 picture drawn in code. Like every
// embedded bitmap class it ignores the size it is given.
#pragma once
#include <cstdint>

#include "PixBitmapClass.h"
#include "displaykit/bitmap/BitmapData.h"

class GraphicCloseButton : public displaykit::BitmapData {
public:
    static constexpr int WIDTH = 8;
    static constexpr int HEIGHT = 8;
    // The name the picture is kept under among the program's built-in images.
    static constexpr const char* resourceName = "__ASSET__:bitmap_pix_system_debug_GraphicCloseButton";

    GraphicCloseButton(int width = 0, int height = 0, bool transparent = true,
                       uint32_t fillColor = 0xFFFFFFFF);

    // "pix.system.debug.GraphicCloseButton".
    static const PixBitmapClass& bitmapClass();
};
