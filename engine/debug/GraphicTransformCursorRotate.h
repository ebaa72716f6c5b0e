// The debugger's "TransformCursorRotate" icon, a 10 x 10 picture drawn in code. Like every
// embedded bitmap class it ignores the size it is given.
#pragma once
#include <cstdint>

#include "PixBitmapClass.h"
#include "displaykit/bitmap/BitmapData.h"

class GraphicTransformCursorRotate : public displaykit::BitmapData {
public:
    static constexpr int WIDTH = 10;
    static constexpr int HEIGHT = 10;
    // The name the picture is kept under among the program's built-in images.
    static constexpr const char* resourceName =
        "__ASSET__:bitmap_pix_system_debug_interaction_tools__Transform_GraphicTransformCursorRotate";

    GraphicTransformCursorRotate(int width = 0, int height = 0, bool transparent = true,
                                 uint32_t fillColor = 0xFFFFFFFF);

    // "pix.system.debug.interaction.tools.GraphicTransformCursorRotate".
    static const PixBitmapClass& bitmapClass();
};
