/*
 * Paints a low horizontal white bar and registers it under its image name.
 */
#include "GraphicMinimizeButton.h"

#include "DebugIconPainter.h"

namespace {
// The bar fills rows 7 and 8 of ten; the blank last row keeps it one pixel off the bottom, and the
// empty rows above must stay so that it is not drawn higher.
const char* const MinimizeButtonRows[] = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "##########", "##########", "..........",
};
}  // namespace

GraphicMinimizeButton::GraphicMinimizeButton(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, MinimizeButtonRows);
}

const PixBitmapClass& GraphicMinimizeButton::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicMinimizeButton>("pix.system.debug.stats.GraphicMinimizeButton");
    return cls;
}

static const bool registered_GraphicMinimizeButton =
    DebugIconPainter::registerIcon(GraphicMinimizeButton::resourceName, &GraphicMinimizeButton::bitmapClass);
