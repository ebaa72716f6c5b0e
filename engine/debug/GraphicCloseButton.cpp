/*
 * Paints a white diagonal cross and registers it under its image name.
 */
#include "GraphicCloseButton.h"

#include "DebugIconPainter.h"

namespace {
// Eight rows of eight characters, matching WIDTH and HEIGHT; a longer row would be cut off and a
// shorter one would end in transparent pixels.
const char* const CloseButtonRows[] = {
    "##....##", "###..###", ".######.", "..####..", "..####..", ".######.", "###..###", "##....##",
};
}  // namespace

GraphicCloseButton::GraphicCloseButton(int, int, bool transparent, uint32_t fillColor)
    : displaykit::BitmapData(WIDTH, HEIGHT, transparent, fillColor) {
    DebugIconPainter::paint(*this, CloseButtonRows);
}

const PixBitmapClass& GraphicCloseButton::bitmapClass() {
    static const PixBitmapClass cls =
        PixBitmapClass::of<GraphicCloseButton>("pix.system.debug.GraphicCloseButton");
    return cls;
}

static const bool registered_GraphicCloseButton =
    DebugIconPainter::registerIcon(GraphicCloseButton::resourceName, &GraphicCloseButton::bitmapClass);
