#include "GraphicInteractive.h"

#include "DebugIconPainter.h"

namespace {
const char* const ROWS[] = {
    "#..........", "##.........", "#+#........", "#++#.......", "#+++#......", "#++++#.....",
    "#+++++#....", "#++####....", "#+#.#+#....", "##..#+#....", ".....##....",
};
}  // namespace

GraphicInteractive::GraphicInteractive(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, ROWS);
}

const PixBitmapClass& GraphicInteractive::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicInteractive>("pix.system.debug.GraphicInteractive");
    return cls;
}

static const bool registered_GraphicInteractive =
    DebugIconPainter::registerIcon(GraphicInteractive::resourceName, &GraphicInteractive::bitmapClass);
