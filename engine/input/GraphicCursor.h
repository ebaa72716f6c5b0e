// The engine's built-in mouse cursor: a 24 × 32 arrow whose tip is the
// top-left pixel, so with no offset the tip sits exactly on the mouse position.
#pragma once

#include <cstdint>
#include <vector>

#include "displaykit/bitmap/BitmapData.h"

class GraphicCursor : public displaykit::BitmapData {
public:
    static constexpr const char* resourceName = "__ASSET__:bitmap_pix_input_mouse__PixMouse_GraphicCursor";
    static constexpr int WIDTH = 24;
    static constexpr int HEIGHT = 32;

    // The arguments are those of any bitmap; the picture is always the arrow.
    GraphicCursor(int width = 0, int height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    // The arrow's ARGB pixels, row by row.
    static const std::vector<uint32_t>& picture();
};
