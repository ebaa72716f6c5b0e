// The debugger's "Console" icon, a 11 x 11 picture drawn in code. Like every
// embedded bitmap class it ignores the size it is given.
#pragma once
#include <cstdint>

#include "PixBitmapClass.h"
#include "displaykit/bitmap/BitmapData.h"

class GraphicConsole : public displaykit::BitmapData {
public:
    static constexpr int WIDTH = 11;
    static constexpr int HEIGHT = 11;
    // The name the picture is kept under among the program's built-in images.
    static constexpr const char* resourceName = "__ASSET__:bitmap_pix_system_debug_GraphicConsole";

    GraphicConsole(int width = 0, int height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    // "pix.system.debug.GraphicConsole".
    static const PixBitmapClass& bitmapClass();
};
