/*
 * Paints a mouse pointer, outlined in white and filled with grey, and registers it by image name.
 */
#include "GraphicInteractive.h"

#include "DebugIconPainter.h"

namespace {
// The pointer's tip is the pixel at column 0, row 0, so it lies exactly in the bitmap's top-left
// corner; padding added there would shift the tip inwards.
const char* const InteractiveRows[] = {
    "#..........", "##.........", "#+#........", "#++#.......", "#+++#......", "#++++#.....",
    "#+++++#....", "#++####....", "#+#.#+#....", "##..#+#....", ".....##....",
};
}  // namespace

GraphicInteractive::GraphicInteractive(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, InteractiveRows);
}

const PixBitmapClass& GraphicInteractive::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicInteractive>("pix.system.debug.GraphicInteractive");
    return cls;
}

static const bool registered_GraphicInteractive =
    DebugIconPainter::registerIcon(GraphicInteractive::resourceName, &GraphicInteractive::bitmapClass);
