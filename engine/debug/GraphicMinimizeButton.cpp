#include "GraphicMinimizeButton.h"

#include "DebugIconPainter.h"

namespace {
const char* const ROWS[] = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "##########", "##########", "..........",
};
}  // namespace

GraphicMinimizeButton::GraphicMinimizeButton(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, ROWS);
}

const PixBitmapClass& GraphicMinimizeButton::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicMinimizeButton>("pix.system.debug.stats.GraphicMinimizeButton");
    return cls;
}

static const bool registered_GraphicMinimizeButton =
    DebugIconPainter::registerIcon(GraphicMinimizeButton::resourceName, &GraphicMinimizeButton::bitmapClass);
